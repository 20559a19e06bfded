// The words release names are made of, as tables: sources, resolutions, codecs, audio,
// streaming services, editions, tags, languages and picture formats, the frame rates a name
// may state, and the file extensions a name may carry. ReleaseName.cpp reads them.
#pragma once

#include <string>
#include <string_view>

namespace orvane {

enum class ReleaseTokenKind {
  kSource,      // BluRay, BDRip, WEB-DL, HDTV, CAM ...
  kResolution,  // 720p, 1080p, 2160p ...
  kCodec,       // x264, H.264, x265, XviD ...
  kAudio,       // AAC, AC3, DTS, DD5.1, Atmos ...
  kService,     // AMZN, NF, DSNP ... (the streaming service a web release came from)
  kEdition,     // EXTENDED, UNRATED, Directors Cut, IMAX ...
  kTag,         // PROPER, REPACK, LIMITED, INTERNAL ...
  kLanguage,    // MULTi, FRENCH, GERMAN, DL ...
  kPicture,     // HDR, 10bit, Dolby Vision, PAL ...
  kCd,          // CD1, 2CD, part2 (written as "CD1" or "2CD")
  kFrameRate,   // 23.976, 25 (from "23.976", "25fps")
};

// "source", "resolution", "codec", "audio", "service", "edition", "tag", "language",
// "picture", "cd", "frame rate".
std::string_view ReleaseTokenKindName(ReleaseTokenKind kind);

// One word of the vocabulary.
struct ReleaseWord {
  ReleaseTokenKind kind;
  std::string_view value;   // the normal spelling: "WEB-DL", "x264", "DD5.1"
  std::string_view family;  // what compatible words share ("disc" for BluRay, BDRip and
                            // BRRip; "H.264" for x264 and AVC); the value when alone
  // A weak word is also an ordinary word of titles ("Web", "Proper", "French", "TS"): it
  // never ends a title on its own, see ReleaseName.cpp.
  bool weak;
  // How many separated parts the spelling must be written in ("5.1" is a channel layout,
  // a lone "51" is not).
  int minParts;
};

// The lookup key of a spelling: ASCII letters in lower case and digits only, with "+" read
// as "p" so that "DD+5.1" and "DDP5.1" meet. Other characters are dropped.
std::string ReleaseWordKey(std::string_view text);

// The word whose key this is, or null.
const ReleaseWord* FindReleaseWord(std::string_view key);

// Whether ext (without the dot) is the extension of a video, subtitle or archive file, which
// is not part of the release name. "ts" counts only in lower case: "Movie.2019.TS" names a
// telesync release, "movie.ts" a transport stream file.
bool IsMediaExtension(std::string_view ext);

// The frame rate a text names: "23.976", "23.98", "24", "25", "29.97", "30", "50",
// "59.94", "60"; 0 when it names none.
double KnownFrameRate(std::string_view text);

}  // namespace orvane
