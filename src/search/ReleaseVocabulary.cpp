/*
 * Holds the fixed vocabulary of release words that the name reader in ReleaseName relies on, plus
 * small lookups over it. Each table row lists several spellings and the one ReleaseWord they all
 * stand for. On the first lookup, every spelling is folded by ReleaseWordKey into a hash index
 * that maps the key to a pointer to its row's word. Callers must fold a word the same way before
 * calling FindReleaseWord, because the index holds only folded keys. File extensions and frame
 * rates are kept in separate lists and are compared directly rather than through the index.
 */
#include "search/ReleaseVocabulary.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace orvane {

namespace {

using K = ReleaseTokenKind;

// One row: the spellings (blank-separated; compared by ReleaseWordKey, so "WEB-DL" also
// stands for "WEBDL", "web.dl" and "Web_DL"), then the word they all spell.
struct Row {
  // Spellings are separated by single blanks. A spelling may itself hold dots, hyphens or an
  // apostrophe ("Extended.Cut", "DTS-HD.MA", "Director's.Cut") because folding drops them, so
  // "Extended.Cut" is stored under "extendedcut".
  std::string_view spellings;
  // The index stores pointers to this member, which stay valid for the whole run because kRows has
  // static storage.
  ReleaseWord word;
};

// The fourth field of each ReleaseWord is false for a strong word and true for a weak one. Under
// ReleaseName's reading rules, a weak word ends a title only when written like a tag and placed
// directly before a strong word, while a strong word ends it on its own.
constexpr bool kStrong = false;
constexpr bool kWeak = true;

// clang-format off
constexpr Row kRows[] = {
    // Sources. The family says which sources share their timing closely enough for one
    // subtitle to fit both.
    {"BluRay Blu-Ray BDRemux BD25 BD50 BDMV",   {K::kSource, "BluRay", "disc", kStrong, 1}},
    {"BD",                                     {K::kSource, "BluRay", "disc", kWeak, 1}},
    {"BDRip BD-Rip",                           {K::kSource, "BDRip", "disc", kStrong, 1}},
    {"BRRip BR-Rip",                           {K::kSource, "BRRip", "disc", kStrong, 1}},
    {"HDDVD HD-DVD HDDVDRip",                  {K::kSource, "HD-DVD", "hddvd", kStrong, 1}},
    {"DVDRip DVD-Rip",                         {K::kSource, "DVDRip", "dvd", kStrong, 1}},
    {"DVDR DVD-R DVD5 DVD9 DVD-Full FullDVD",  {K::kSource, "DVD", "dvd", kStrong, 1}},
    {"DVD",                                    {K::kSource, "DVD", "dvd", kWeak, 1}},
    {"DVDScr DVD-Scr DVDScreener",             {K::kSource, "DVDScr", "screener", kStrong, 1}},
    {"SCR Screener",                           {K::kSource, "DVDScr", "screener", kWeak, 1}},
    {"R5",                                     {K::kSource, "R5", "r5", kWeak, 1}},
    {"WEB-DL WEBDL",                           {K::kSource, "WEB-DL", "web", kStrong, 1}},
    {"WEBRip WEB-Rip",                         {K::kSource, "WEBRip", "web", kStrong, 1}},
    {"WEB",                                    {K::kSource, "WEB", "web", kWeak, 1}},
    {"HDTV",                                   {K::kSource, "HDTV", "tv", kStrong, 1}},
    {"HDTVRip TVRip",                          {K::kSource, "TVRip", "tv", kStrong, 1}},
    {"PDTV",                                   {K::kSource, "PDTV", "tv", kStrong, 1}},
    {"SDTV",                                   {K::kSource, "SDTV", "tv", kStrong, 1}},
    {"DSR DSRip SATRip DTHRip",                {K::kSource, "DSRip", "tv", kStrong, 1}},
    {"HDRip",                                  {K::kSource, "HDRip", "hdrip", kStrong, 1}},
    {"CAMRip HDCAM",                           {K::kSource, "CAM", "theatre", kStrong, 1}},
    {"CAM",                                    {K::kSource, "CAM", "theatre", kWeak, 1}},
    {"Telesync HDTS",                          {K::kSource, "TS", "theatre", kStrong, 1}},
    {"TS PDVD",                                {K::kSource, "TS", "theatre", kWeak, 1}},
    {"Telecine HDTC",                          {K::kSource, "TC", "theatre", kStrong, 1}},
    {"TC",                                     {K::kSource, "TC", "theatre", kWeak, 1}},
    {"VHSRip",                                 {K::kSource, "VHSRip", "vhs", kStrong, 1}},
    {"PPVRip",                                 {K::kSource, "PPV", "ppv", kStrong, 1}},
    {"PPV",                                    {K::kSource, "PPV", "ppv", kWeak, 1}},

    // Resolutions.
    {"360p",       {K::kResolution, "360p", "360p", kStrong, 1}},
    {"480p",       {K::kResolution, "480p", "480p", kStrong, 1}},
    {"576p",       {K::kResolution, "576p", "576p", kStrong, 1}},
    {"720p",       {K::kResolution, "720p", "720p", kStrong, 1}},
    {"1080p",      {K::kResolution, "1080p", "1080p", kStrong, 1}},
    {"1080i",      {K::kResolution, "1080i", "1080i", kStrong, 1}},
    {"1440p",      {K::kResolution, "1440p", "1440p", kStrong, 1}},
    {"2160p 4K",   {K::kResolution, "2160p", "2160p", kStrong, 1}},
    {"UHD",        {K::kResolution, "2160p", "2160p", kWeak, 1}},

    // Codecs; x264 is an encoder of H.264, x265 of H.265.
    {"x264",            {K::kCodec, "x264", "H.264", kStrong, 1}},
    {"H.264 H264 AVC",  {K::kCodec, "H.264", "H.264", kStrong, 1}},
    {"x265",            {K::kCodec, "x265", "H.265", kStrong, 1}},
    {"H.265 H265 HEVC", {K::kCodec, "H.265", "H.265", kStrong, 1}},
    {"XviD",            {K::kCodec, "XviD", "XviD", kStrong, 1}},
    {"DivX DivX5 DivX6", {K::kCodec, "DivX", "DivX", kStrong, 1}},
    {"MPEG2 MPEG-2",    {K::kCodec, "MPEG-2", "MPEG-2", kStrong, 1}},
    {"VC-1 VC1",        {K::kCodec, "VC-1", "VC-1", kStrong, 1}},
    {"AV1",             {K::kCodec, "AV1", "AV1", kStrong, 1}},
    {"VP9",             {K::kCodec, "VP9", "VP9", kStrong, 1}},

    // Audio.
    {"AAC",                {K::kAudio, "AAC", "AAC", kStrong, 1}},
    {"AAC2.0",             {K::kAudio, "AAC2.0", "AAC", kStrong, 1}},
    {"AAC5.1",             {K::kAudio, "AAC5.1", "AAC", kStrong, 1}},
    {"AC3 AC-3",           {K::kAudio, "AC3", "AC3", kStrong, 1}},
    {"DD",                 {K::kAudio, "DD", "AC3", kWeak, 1}},
    {"DD2.0",              {K::kAudio, "DD2.0", "AC3", kStrong, 1}},
    {"DD5.1",              {K::kAudio, "DD5.1", "AC3", kStrong, 1}},
    {"DDP DD+ EAC3 E-AC-3", {K::kAudio, "DDP", "EAC3", kStrong, 1}},
    {"DDP2.0 DD+2.0",      {K::kAudio, "DDP2.0", "EAC3", kStrong, 1}},
    {"DDP5.1 DD+5.1",      {K::kAudio, "DDP5.1", "EAC3", kStrong, 1}},
    {"DDP7.1 DD+7.1",      {K::kAudio, "DDP7.1", "EAC3", kStrong, 1}},
    {"DTS",                {K::kAudio, "DTS", "DTS", kStrong, 1}},
    {"DTS-HD DTSHD",       {K::kAudio, "DTS-HD", "DTS", kStrong, 1}},
    {"DTS-HD.MA DTS-MA",   {K::kAudio, "DTS-HD MA", "DTS", kStrong, 1}},
    {"DTS-X DTSX",         {K::kAudio, "DTS-X", "DTS", kStrong, 1}},
    {"DTS-ES",             {K::kAudio, "DTS-ES", "DTS", kStrong, 1}},
    {"TrueHD True-HD",     {K::kAudio, "TrueHD", "TrueHD", kStrong, 1}},
    {"Atmos",              {K::kAudio, "Atmos", "Atmos", kWeak, 1}},
    {"MP3",                {K::kAudio, "MP3", "MP3", kStrong, 1}},
    {"FLAC",               {K::kAudio, "FLAC", "FLAC", kStrong, 1}},
    {"LPCM",               {K::kAudio, "LPCM", "LPCM", kStrong, 1}},
    {"Opus",               {K::kAudio, "Opus", "Opus", kWeak, 1}},
    {"2.0",                {K::kAudio, "2.0", "2.0", kWeak, 2}},
    {"5.1",                {K::kAudio, "5.1", "5.1", kWeak, 2}},
    {"6.1",                {K::kAudio, "6.1", "6.1", kWeak, 2}},
    {"7.1",                {K::kAudio, "7.1", "7.1", kWeak, 2}},

    // Streaming services of web releases.
    {"AMZN Amazon",    {K::kService, "AMZN", "AMZN", kWeak, 1}},
    {"NF Netflix",     {K::kService, "NF", "NF", kWeak, 1}},
    {"DSNP DSNY",      {K::kService, "DSNP", "DSNP", kWeak, 1}},
    {"HMAX",           {K::kService, "HMAX", "HMAX", kWeak, 1}},
    {"ATVP",           {K::kService, "ATVP", "ATVP", kWeak, 1}},
    {"HULU",           {K::kService, "HULU", "HULU", kWeak, 1}},
    {"PCOK",           {K::kService, "PCOK", "PCOK", kWeak, 1}},
    {"PMTP",           {K::kService, "PMTP", "PMTP", kWeak, 1}},
    {"STAN",           {K::kService, "STAN", "STAN", kWeak, 1}},
    {"CRAV",           {K::kService, "CRAV", "CRAV", kWeak, 1}},

    // Editions.
    {"EXTENDED Extended.Cut Extended.Edition", {K::kEdition, "EXTENDED", "EXTENDED", kWeak, 1}},
    {"UNRATED",                 {K::kEdition, "UNRATED", "UNRATED", kWeak, 1}},
    {"UNCUT",                   {K::kEdition, "UNCUT", "UNCUT", kWeak, 1}},
    {"DC Directors.Cut Director's.Cut", {K::kEdition, "Directors Cut", "Directors Cut", kWeak, 1}},
    {"REMASTERED",              {K::kEdition, "REMASTERED", "REMASTERED", kWeak, 1}},
    {"THEATRICAL",              {K::kEdition, "THEATRICAL", "THEATRICAL", kWeak, 1}},
    {"IMAX",                    {K::kEdition, "IMAX", "IMAX", kWeak, 1}},
    {"CRITERION",               {K::kEdition, "CRITERION", "CRITERION", kWeak, 1}},
    {"Open.Matte",              {K::kEdition, "Open Matte", "Open Matte", kWeak, 1}},
    {"HYBRID",                  {K::kEdition, "HYBRID", "HYBRID", kWeak, 1}},
    {"REMUX",                   {K::kEdition, "REMUX", "REMUX", kWeak, 1}},

    // Tags of the release itself.
    {"PROPER",            {K::kTag, "PROPER", "PROPER", kWeak, 1}},
    {"REPACK",            {K::kTag, "REPACK", "REPACK", kWeak, 1}},
    {"RERIP",             {K::kTag, "RERIP", "RERIP", kWeak, 1}},
    {"REAL",              {K::kTag, "REAL", "REAL", kWeak, 1}},
    {"INTERNAL iNT",      {K::kTag, "INTERNAL", "INTERNAL", kWeak, 1}},
    {"LIMITED",           {K::kTag, "LIMITED", "LIMITED", kWeak, 1}},
    {"READNFO READ.NFO",  {K::kTag, "READNFO", "READNFO", kWeak, 1}},
    {"NFOFIX",            {K::kTag, "NFOFIX", "NFOFIX", kWeak, 1}},
    {"DUBBED",            {K::kTag, "DUBBED", "DUBBED", kWeak, 1}},
    {"SUBBED",            {K::kTag, "SUBBED", "SUBBED", kWeak, 1}},
    {"HC HARDCODED",      {K::kTag, "HC", "HC", kWeak, 1}},
    {"3D",                {K::kTag, "3D", "3D", kWeak, 1}},
    {"COMPLETE",          {K::kTag, "COMPLETE", "COMPLETE", kWeak, 1}},

    // Languages.
    {"MULTi MULTI",          {K::kLanguage, "MULTi", "MULTi", kWeak, 1}},
    {"DL",                   {K::kLanguage, "DL", "DL", kWeak, 1}},
    {"FRENCH TRUEFRENCH VFF VFQ", {K::kLanguage, "FRENCH", "FRENCH", kWeak, 1}},
    {"VOSTFR",               {K::kLanguage, "VOSTFR", "VOSTFR", kWeak, 1}},
    {"GERMAN",               {K::kLanguage, "GERMAN", "GERMAN", kWeak, 1}},
    {"ITALIAN iTA",          {K::kLanguage, "ITALIAN", "ITALIAN", kWeak, 1}},
    {"SPANISH CASTELLANO",   {K::kLanguage, "SPANISH", "SPANISH", kWeak, 1}},
    {"LATINO",               {K::kLanguage, "LATINO", "LATINO", kWeak, 1}},
    {"RUSSIAN",              {K::kLanguage, "RUSSIAN", "RUSSIAN", kWeak, 1}},
    {"DUTCH",                {K::kLanguage, "DUTCH", "DUTCH", kWeak, 1}},
    {"SWEDISH",              {K::kLanguage, "SWEDISH", "SWEDISH", kWeak, 1}},
    {"DANISH",               {K::kLanguage, "DANISH", "DANISH", kWeak, 1}},
    {"NORWEGIAN",            {K::kLanguage, "NORWEGIAN", "NORWEGIAN", kWeak, 1}},
    {"FINNISH",              {K::kLanguage, "FINNISH", "FINNISH", kWeak, 1}},
    {"POLISH",               {K::kLanguage, "POLISH", "POLISH", kWeak, 1}},
    {"ROMANIAN",             {K::kLanguage, "ROMANIAN", "ROMANIAN", kWeak, 1}},
    {"KOREAN",               {K::kLanguage, "KOREAN", "KOREAN", kWeak, 1}},
    {"JAPANESE",             {K::kLanguage, "JAPANESE", "JAPANESE", kWeak, 1}},
    {"CHINESE",              {K::kLanguage, "CHINESE", "CHINESE", kWeak, 1}},
    {"HINDI",                {K::kLanguage, "HINDI", "HINDI", kWeak, 1}},
    {"TURKISH",              {K::kLanguage, "TURKISH", "TURKISH", kWeak, 1}},

    // Picture formats.
    {"HDR10 HDR10+",       {K::kPicture, "HDR10", "HDR", kStrong, 1}},
    {"HDR",                {K::kPicture, "HDR", "HDR", kWeak, 1}},
    {"DoVi Dolby.Vision",  {K::kPicture, "DV", "DV", kStrong, 1}},
    {"DV",                 {K::kPicture, "DV", "DV", kWeak, 1}},
    {"SDR",                {K::kPicture, "SDR", "SDR", kWeak, 1}},
    {"10bit 10-bit Hi10P", {K::kPicture, "10bit", "10bit", kStrong, 1}},
    {"8bit 8-bit",         {K::kPicture, "8bit", "8bit", kStrong, 1}},
    {"PAL",                {K::kPicture, "PAL", "PAL", kWeak, 1}},
    {"NTSC",               {K::kPicture, "NTSC", "NTSC", kWeak, 1}},
};

// Video container extensions, matched in any letter case by IsMediaExtension. "ts" is not listed
// here and is checked on its own there.
constexpr std::string_view kVideoExtensions[] = {
    "avi", "mkv", "mp4", "m4v", "mov", "wmv", "mpg", "mpeg", "webm", "divx", "ogm", "ogv",
    "flv", "vob", "m2ts", "mts", "3gp", "rmvb", "rm", "asf"};
// Subtitle, info and archive extensions, which are dropped from a name just like video ones.
constexpr std::string_view kOtherExtensions[] = {
    "srt", "sub", "ass", "ssa", "smi", "vtt", "idx", "nfo", "zip", "rar", "7z", "gz"};

// Frame rates a name may state, with the spellings that name each.
struct FrameRate {
  // Blank-separated spellings compared exactly as written, not folded, so "23.976" matches only
  // with its dot and "23976" matches nothing.
  std::string_view spellings;
  double value;
};
// "23.976" and "23.98" both give 23.976. No spelling appears twice in this list, so at most one
// row can match a given text.
constexpr FrameRate kFrameRates[] = {
    {"23.976 23.98", 23.976}, {"24", 24.0}, {"25", 25.0}, {"29.97", 29.97}, {"30", 30.0},
    {"50", 50.0}, {"59.94", 59.94}, {"60", 60.0},
};
// clang-format on

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // Sizes are compared first so that std::equal never reads past the end of b. Each byte goes to
  // tolower through unsigned char, so bytes above 127 reach it as non-negative values.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

// Calls each(spelling) for every blank-separated spelling of a row.
template <typename Each>
void ForEachSpelling(std::string_view spellings, Each each) {
  // Splits at single blanks. Two blanks in a row produce an empty piece, which the size check
  // skips. For example, "23.976 23.98" calls each("23.976") and then each("23.98").
  size_t start = 0;
  while (start < spellings.size()) {
    size_t end = spellings.find(' ', start);
    if (end == std::string_view::npos) end = spellings.size();
    if (end > start) each(spellings.substr(start, end - start));
    // Skips the blank. After the last piece, end equals the size, so start moves one past it and
    // the loop stops.
    start = end + 1;
  }
}

// Maps every folded spelling of every row to that row's word. An empty spellings string would add
// nothing, since ForEachSpelling yields no pieces for it.
std::unordered_map<std::string, const ReleaseWord*> BuildIndex() {
  std::unordered_map<std::string, const ReleaseWord*> index;
  for (const Row& row : kRows) {
    ForEachSpelling(row.spellings, [&](std::string_view spelling) {
      // emplace leaves an existing entry untouched, so when two spellings fold to the same key,
      // the first one in table order wins. In the shown rows such clashes stay inside one row:
      // "DDP" and "DD+" both give "ddp", and "H.264" and "H264" both give "h264".
      index.emplace(ReleaseWordKey(spelling), &row.word);
    });
  }
  return index;
}

}  // namespace

// Gives a lower-case display name for each kind; frame rate is the only one written as two words.
std::string_view ReleaseTokenKindName(ReleaseTokenKind kind) {
  switch (kind) {
    case K::kSource:
      return "source";
    case K::kResolution:
      return "resolution";
    case K::kCodec:
      return "codec";
    case K::kAudio:
      return "audio";
    case K::kService:
      return "service";
    case K::kEdition:
      return "edition";
    case K::kTag:
      return "tag";
    case K::kLanguage:
      return "language";
    case K::kPicture:
      return "picture";
    case K::kCd:
      return "cd";
    case K::kFrameRate:
      return "frame rate";
  }
  // Reached only for a value outside the listed enumerators, and then returns an empty view.
  return "";
}

// Folds a spelling into its lookup key. ASCII capitals become lower case, lower-case letters and
// digits are kept, '+' becomes 'p', and every other byte is dropped, including dots, hyphens,
// underscores, blanks, apostrophes and bytes outside ASCII. So "DD+5.1" and "DDP5.1" both give
// "ddp51", "Web_DL" gives "webdl", and "HDR10+" gives "hdr10p", which differs from "hdr10".
std::string ReleaseWordKey(std::string_view text) {
  std::string key;
  // The key is never longer than the text, because each byte adds at most one character.
  key.reserve(text.size());
  for (char c : text) {
    if (c >= 'A' && c <= 'Z') {
      key += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      key += c;
    } else if (c == '+') {
      key += 'p';
    }
  }
  return key;
}

// Expects a key already folded by ReleaseWordKey; unfolded text such as "WEB-DL" finds nothing.
// Returns nullptr for an unknown key, and otherwise a pointer into the static table that never
// needs freeing.
const ReleaseWord* FindReleaseWord(std::string_view key) {
  // A function-local static is built once, on the first call. The language guarantees this happens
  // exactly once even if several threads make that first call together, and later calls only read
  // the map.
  static const auto index = BuildIndex();
  // The key is copied into a std::string because the map's find takes its own key type.
  const auto found = index.find(std::string(key));
  return found == index.end() ? nullptr : found->second;
}

// Takes the extension without its dot, as the lists hold none. List entries match in any case
// ("MKV", "Srt"), while "ts" is accepted only when written exactly in lower case.
bool IsMediaExtension(std::string_view ext) {
  if (ext == "ts") return true;
  for (std::string_view known : kVideoExtensions) {
    if (EqualsNoCase(ext, known)) return true;
  }
  for (std::string_view known : kOtherExtensions) {
    if (EqualsNoCase(ext, known)) return true;
  }
  return false;
}

// Compares text exactly against each spelling. So "23.98" gives 23.976, while "23.98fps" or "24p"
// give 0, which means no known rate. The loop keeps going after a match, but since no spelling
// repeats, the result is the only match.
double KnownFrameRate(std::string_view text) {
  double found = 0;
  for (const FrameRate& rate : kFrameRates) {
    ForEachSpelling(rate.spellings, [&](std::string_view spelling) {
      if (spelling == text) found = rate.value;
    });
  }
  return found;
}

}  // namespace orvane
