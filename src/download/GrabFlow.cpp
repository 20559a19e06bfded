/*
 * Carries a subtitle from download to disk and reports each stage through a GrabReporter.
 * FetchArchive downloads and names the archive, and SaveArchive writes it atomically and then,
 * when settings are given, runs the external unpacker on it. A single grab goes through BeginGrab
 * and FetchForSave, then FinishGrab or CancelGrab. GrabIntoFolder repeats fetch and save over a
 * list and checks the session's abort flag around each subtitle. Only Line reaches the target, and
 * StatusBar does nothing here, so a Headline shows only as a log line.
 */
#include "download/GrabFlow.h"

#include "download/DownloadSubtitle.h"
#include "download/SafeFileName.h"
#include "session/Messages.h"
#include "session/SubsServer.h"

namespace orvane {

namespace {

// "Grabbing WHAT..." in the status bar; "Grabbing WHAT from SITE..." in the log.
std::string GrabbingText(const std::string& what) { return "Grabbing " + what + "..."; }

std::string GrabbingFromText(const std::string& what, const std::string& site) {
  return "Grabbing " + what + " from " + site + "...";
}

// The unpacker's failures are logged, as a failed unpack is easy to miss otherwise.
void RunAndReport(GrabReporter& reporter, const UnpackerSettings& unpacker, SaveOutcome& outcome) {
  // -1 means the unpacker never ran; any other value is its exit status, which is stored and
  // logged when it is not zero.
  const int status = RunUnpacker(unpacker, outcome.path.string(), FolderWithSlash(outcome.path));
  if (status == -1) {
    outcome.unpack = SaveOutcome::Unpack::kNotStarted;
    reporter.Line("The unpacker could not be started: " + unpacker.program);
    return;
  }
  outcome.unpack = SaveOutcome::Unpack::kExited;
  outcome.unpackerStatus = status;
  if (status != 0)
    reporter.Line("The unpacker ended with exit status " + std::to_string(status) + ".");
}

// Fetches one subtitle of a batch and saves it into the folder, noting what came of it.
void GrabIntoFolderOnce(SubsServer& server, GrabReporter& reporter, const SUBTITLE_INFO& subtitle,
                        const std::filesystem::path& folder,
                        const std::optional<UnpackerSettings>& unpacker, BatchOutcome& batch) {
  const std::optional<SubtitleArchive> archive = FetchArchive(server, subtitle, subtitle.name);
  // A failed fetch, including one cut short by an abort, lists the subtitle as not saved with no
  // message of its own here.
  if (!archive) {
    batch.notSaved.push_back(subtitle.name);
    return;
  }
  reporter.Target().Pump();
  SaveOutcome outcome = SaveArchive(reporter, *archive, folder / archive->name, unpacker);
  // The outcome moves into the batch only once the file is written, and the unpacker's result
  // travels with it.
  if (outcome.written) {
    batch.saved.push_back({subtitle.name, std::move(outcome)});
  } else {
    reporter.NotWritten(archive->name, outcome);
    batch.notSaved.push_back(subtitle.name);
  }
  reporter.Target().Pump();
}

}  // namespace

void GrabReporter::Line(const std::string& text) { SendStatusLine(target_, text); }

void GrabReporter::Headline(const std::string& text) {
  StatusBar(text);
  Line(text);
}

void GrabReporter::StatusBar(const std::string&) {}

void GrabReporter::NotWritten(const std::string& name, const SaveOutcome& outcome) {
  Line(CannotWriteText(name, outcome.writeError));
}

std::optional<SubtitleArchive> FetchArchive(SubsServer& server, const SUBTITLE_INFO& subtitle,
                                            const std::string& caption) {
  SubtitleArchive archive;
  const std::string fileName = DownloadSubtitle(server, subtitle.downloadUrl, archive.bytes,
                                                subtitle.postData, subtitle.usePost);
  // An empty name is how DownloadSubtitle reports a failure or an abort.
  if (fileName.empty()) return std::nullopt;
  // A server's name may hold a folder part; only its last component is kept.
  archive.name = SafeFileName(SettleFileName(fileName, caption));
  // SafeFileName can leave nothing usable; such an archive is dropped as if the fetch had failed.
  if (archive.name.empty()) return std::nullopt;
  return archive;
}

SaveOutcome SaveArchive(GrabReporter& reporter, const SubtitleArchive& archive,
                        const std::filesystem::path& path,
                        const std::optional<UnpackerSettings>& unpacker) {
  SaveOutcome outcome;
  outcome.path = path;
  outcome.bytes = archive.bytes.size();
  // The write fills writeError; errorText, which adds the path for display, is set only on
  // failure.
  outcome.written = WriteFileAtomically(path, archive.bytes, outcome.writeError);
  if (!outcome.written) {
    outcome.errorText = CannotWriteText(path.string(), outcome.writeError);
    return outcome;
  }
  // The unpacker runs only on an archive that was written.
  if (unpacker) RunAndReport(reporter, *unpacker, outcome);
  return outcome;
}

void BeginGrab(GrabReporter& reporter, const std::string& caption, const std::string& site) {
  reporter.StatusBar(GrabbingText(caption));
  reporter.Line(GrabbingFromText("subtitle", site));
  reporter.Target().Pump();
}

std::optional<SubtitleArchive> FetchForSave(SubsServer& server, GrabReporter& reporter,
                                            const SUBTITLE_INFO& subtitle,
                                            const std::string& caption) {
  std::optional<SubtitleArchive> archive = FetchArchive(server, subtitle, caption);
  if (!archive) return std::nullopt;
  reporter.Headline("Saving " + archive->name + "...");
  reporter.Target().Pump();
  return archive;
}

SaveOutcome FinishGrab(GrabReporter& reporter, const SubtitleArchive& archive,
                       const std::filesystem::path& path,
                       const std::optional<UnpackerSettings>& unpacker,
                       const std::string& caption) {
  SaveOutcome outcome = SaveArchive(reporter, archive, path, unpacker);
  if (outcome.written) {
    ReportGrabbed(reporter, caption);
  } else {
    // A failed save is shown as a headline, with the text SaveArchive prepared.
    reporter.Headline(outcome.errorText);
  }
  return outcome;
}

void CancelGrab(GrabReporter& reporter) {
  reporter.StatusBar("Ready.");
  reporter.Line("Aborted...");
}

BatchOutcome GrabIntoFolder(SubsServer& server, GrabReporter& reporter,
                            const std::vector<SUBTITLE_INFO>& subtitles, const std::string& site,
                            const std::filesystem::path& folder,
                            const std::optional<UnpackerSettings>& unpacker) {
  BatchOutcome batch;
  // next advances before the fetch, so when an abort stops the loop it points at the first
  // subtitle not yet tried. With three subtitles and an abort during the second,
  // GrabIntoFolderOnce handles the second and the closing loop adds only the third; an abort seen
  // before the first fetch leaves all three to the closing loop.
  size_t next = 0;
  while (next < subtitles.size()) {
    const SUBTITLE_INFO& subtitle = subtitles[next];
    reporter.StatusBar(GrabbingText(subtitle.name));
    reporter.Line(GrabbingFromText(subtitle.name, site));
    reporter.Target().Pump();
    if (server.aborted) break;
    ++next;
    GrabIntoFolderOnce(server, reporter, subtitle, folder, unpacker, batch);
    if (server.aborted) break;
  }
  for (; next < subtitles.size(); ++next) batch.notSaved.push_back(subtitles[next].name);
  return batch;
}

// listed is the caller's count; it is not checked against what was saved.
void ReportAllGrabbed(GrabReporter& reporter, int32_t listed) {
  reporter.Headline("Done. " + std::to_string(listed) + " subtitle(s) grabbed. Enjoy! ;-)");
}

void ReportGrabbed(GrabReporter& reporter, const std::string& caption) {
  reporter.Headline("Done. " + caption + " grabbed. Enjoy it! ;-)");
}

}  // namespace orvane
