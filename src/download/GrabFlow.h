// The grab flow that the window and orvane-cli share: fetching a subtitle's archive, saving it
// (atomic write, unpacker) and a batch of subtitles into one folder, with every status line
// they report. It comes in steps, so that a program can ask where to save between them:
//
//   one subtitle, saved where the user says:  BeginGrab -> FetchForSave -> [save dialog]
//                                             -> FinishGrab, or CancelGrab
//   subtitles into a folder:                  GrabIntoFolder -> ReportAllGrabbed / ReportGrabbed
//
// FetchArchive and SaveArchive are the two steps each of these is made of.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "download/Unpacker.h"

namespace orvane {

class MessageTarget;
struct SubsServer;
struct SUBTITLE_INFO;

// A downloaded archive under the name it is saved as (settled and made safe).
struct SubtitleArchive {
  std::string name;
  std::string bytes;
};

// What saving one archive came to.
struct SaveOutcome {
  enum class Unpack { kNotAsked, kNotStarted, kExited };

  std::filesystem::path path;
  size_t bytes = 0;
  bool written = false;
  std::error_code writeError;  // why it was not written
  std::string errorText;       // the same as a sentence: "Cannot write PATH: reason"
  Unpack unpack = Unpack::kNotAsked;
  int unpackerStatus = 0;  // the unpacker's exit status when it ran

  bool Unpacked() const { return unpack == Unpack::kExited && unpackerStatus == 0; }
};

// What a batch came to, in the order of its list.
struct BatchOutcome {
  struct Saved {
    std::string subtitle;  // the subtitle's name
    SaveOutcome outcome;
  };
  std::vector<Saved> saved;
  // Subtitles that gave no file: failed downloads, files not written, and those an abort
  // kept the batch from reaching.
  std::vector<std::string> notSaved;
};

// Where a grab's texts go. Lines go to the status log through the target; a program with a
// status bar shows some texts there too.
class GrabReporter {
 public:
  explicit GrabReporter(MessageTarget& target) : target_(target) {}
  virtual ~GrabReporter() = default;
  GrabReporter(const GrabReporter&) = delete;
  GrabReporter& operator=(const GrabReporter&) = delete;

  MessageTarget& Target() { return target_; }
  // A status log line.
  void Line(const std::string& text);
  // A text for the status bar and the status log.
  void Headline(const std::string& text);
  // A text for the status bar alone; a program without one drops it.
  virtual void StatusBar(const std::string& text);
  // A file of a batch that could not be written; the batch goes on. Logs "Cannot write NAME:
  // reason" unless the program reports it its own way.
  virtual void NotWritten(const std::string& name, const SaveOutcome& outcome);

 private:
  MessageTarget& target_;
};

// Downloads the subtitle's archive and settles its name by the grab's rule, with caption in
// place of a missing name. None when the download failed or was aborted, or when no usable
// file name is left.
std::optional<SubtitleArchive> FetchArchive(SubsServer& server, const SUBTITLE_INFO& subtitle,
                                            const std::string& caption);

// Writes the archive to path atomically (creating or replacing the file), then hands it to
// the unpacker when one is given and logs what went wrong with it. A failed write is not
// logged here: each program reports it its own way.
SaveOutcome SaveArchive(GrabReporter& reporter, const SubtitleArchive& archive,
                        const std::filesystem::path& path,
                        const std::optional<UnpackerSettings>& unpacker);

// One subtitle, saved where the user says. Starts the grab of the row with that caption:
// "Grabbing CAPTION..." in the status bar, "Grabbing subtitle from SITE..." in the log.
void BeginGrab(GrabReporter& reporter, const std::string& caption, const std::string& site);
// Fetches the archive and, when it came, announces "Saving NAME..." before the dialog.
std::optional<SubtitleArchive> FetchForSave(SubsServer& server, GrabReporter& reporter,
                                            const SUBTITLE_INFO& subtitle,
                                            const std::string& caption);
// Saves the archive where the user said; ends with "Done. CAPTION grabbed. Enjoy it! ;-)", or
// with the reason the file could not be written.
SaveOutcome FinishGrab(GrabReporter& reporter, const SubtitleArchive& archive,
                       const std::filesystem::path& path,
                       const std::optional<UnpackerSettings>& unpacker, const std::string& caption);
// The user cancelled the save dialog: "Ready." in the status bar, "Aborted..." in the log.
void CancelGrab(GrabReporter& reporter);

// The subtitles into the folder, one after the other, each under its settled name; site is
// the movie's. Stops when the session is aborted: before each download, after each saved
// file and at the end of each pass.
BatchOutcome GrabIntoFolder(SubsServer& server, GrabReporter& reporter,
                            const std::vector<SUBTITLE_INFO>& subtitles, const std::string& site,
                            const std::filesystem::path& folder,
                            const std::optional<UnpackerSettings>& unpacker);
// The closing line of a whole movie's batch; listed is the movie's count of subtitles,
// whether or not each was saved.
void ReportAllGrabbed(GrabReporter& reporter, int32_t listed);
// The closing line of one subtitle's grab.
void ReportGrabbed(GrabReporter& reporter, const std::string& caption);

}  // namespace orvane
