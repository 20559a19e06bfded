// Release-name parsing over a table of real-world-style names of films and episodes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "search/ReleaseName.h"

namespace orvane {
namespace {

// Runs ParseReleaseName over tables of film and episode names and compares each parse, flattened
// by Summary into one line, with an expected line. TwoDigits pads season and episode numbers so
// they read like S01E02. Smaller tests then check the listed release tokens, that release words
// inside a title stay title words, which file extensions are dropped, and that empty, odd,
// reversed or very long names still parse.
std::string TwoDigits(int number) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", number);
  return text;
}

// Every field of a parse on one line, absent fields left out, so that a wrong extra field
// shows as clearly as a missing one.
std::string Summary(const ReleaseName& r) {
  // The title is always quoted, so an empty title shows as "" rather than vanishing.
  std::string s = "\"" + r.title + "\"";
  // A year of 0 counts as absent.
  if (r.year) s += " " + std::to_string(r.year);
  // Season and episode use negative values for absent, so 0 still prints, and either may stand
  // alone, e.g. "S01" or "E02".
  if (r.season >= 0 || r.episode >= 0) {
    s += " ";
    if (r.season >= 0) s += "S" + TwoDigits(r.season);
    if (r.episode >= 0) s += "E" + TwoDigits(r.episode);
    // A range prints only when it runs forward: S02E05-06 gives "S02E05-E06", while a lastEpisode
    // equal to the episode adds nothing.
    if (r.lastEpisode > r.episode) s += "-E" + TwoDigits(r.lastEpisode);
  }
  // Empty fields are skipped, and the order of the add calls below is the order every expected
  // string must use.
  auto add = [&](const char* name, const std::string& value) {
    if (!value.empty()) s += std::string(" ") + name + "=" + value;
  };
  add("source", r.source);
  add("resolution", r.resolution);
  add("codec", r.codec);
  add("audio", r.audio);
  add("service", r.service);
  add("group", r.group);
  // cdNumber is which disc this file is ("CD2"); cdCount is how many discs the release has
  // ("2CD").
  if (r.cdNumber) s += " CD" + std::to_string(r.cdNumber);
  if (r.cdCount) s += " " + std::to_string(r.cdCount) + "CD";
  if (r.frameRate > 0) {
    char rate[32];
    // %g drops trailing zeros, so 25 prints as "fps=25" and 23.976 as "fps=23.976".
    std::snprintf(rate, sizeof rate, " fps=%g", r.frameRate);
    s += rate;
  }
  // PROPER and REPACK come last, after every field.
  if (r.proper) s += " PROPER";
  if (r.repack) s += " REPACK";
  return s;
}

// name is passed to the parser and streamed on failure.
struct Case {
  const char* name;
  const char* expected;
};

TEST(ReleaseNameTest, FilmNames) {
  // Directories are cut from both kinds of path. Source, resolution and codec are spelled one way
  // whatever their case, while title and group keep theirs. A year-like number followed by more
  // title words stays in the title, as 2000 in "The Year 2000 Problem", and a lone number is the
  // title. 1920x1080 reads as 1080p, DD+ as DDP, HDCAM as CAM, TELESYNC as TS and PAL.DVDR as DVD.
  // Language, HYBRID and Open Matte words vanish, and a bare 23.976 or 25fps is a frame rate.
  const Case cases[] = {
      {"The.Glass.Matrix.1999.720p.BluRay.x264-NORDIC.mkv",
       "\"The Glass Matrix\" 1999 source=BluRay resolution=720p codec=x264 group=NORDIC"},
      {"/home/ana/Videos/The.Glass.Matrix.1999.720p.BluRay.x264-NORDIC.mkv",
       "\"The Glass Matrix\" 1999 source=BluRay resolution=720p codec=x264 group=NORDIC"},
      {"C:\\Movies\\Heat (1995)\\Heat.1995.DVDRip.XviD-FLOW.avi",
       "\"Heat\" 1995 source=DVDRip codec=XviD group=FLOW"},
      {"THE.GLASS.MATRIX.1999.720P.BLURAY.X264-NORDIC",
       "\"THE GLASS MATRIX\" 1999 source=BluRay resolution=720p codec=x264 group=NORDIC"},
      {"the.glass.matrix.1999.720p.bluray.x264-nordic.mkv",
       "\"the glass matrix\" 1999 source=BluRay resolution=720p codec=x264 group=nordic"},
      // Titles holding numbers and years.
      {"2001.A.Space.Odyssey.1968.1080p.BluRay.x264-AMIABLE.mkv",
       "\"2001 A Space Odyssey\" 1968 source=BluRay resolution=1080p codec=x264 group=AMIABLE"},
      {"2001 A Space Odyssey 1968.avi", "\"2001 A Space Odyssey\" 1968"},
      {"Blade.Runner.2049.2017.2160p.UHD.BluRay.x265.10bit.HDR.TrueHD.7.1.Atmos-TERMiNAL.mkv",
       "\"Blade Runner 2049\" 2017 source=BluRay resolution=2160p codec=x265 audio=TrueHD "
       "group=TERMiNAL"},
      {"Blade Runner 2049 2017", "\"Blade Runner 2049\" 2017"},
      {"1917.2019.1080p.WEB-DL.DD5.1.H264-FGT.mkv",
       "\"1917\" 2019 source=WEB-DL resolution=1080p codec=H.264 audio=DD5.1 group=FGT"},
      {"1917 (2019).mp4", "\"1917\" 2019"},
      {"1917.mkv", "\"1917\""},
      {"2019.mkv", "\"2019\""},
      {"2012.2009.720p.BluRay.x264-METiS",
       "\"2012\" 2009 source=BluRay resolution=720p codec=x264 group=METiS"},
      {"Kill.Bill.Vol.1.2003.720p.BluRay.x264",
       "\"Kill Bill Vol 1\" 2003 source=BluRay resolution=720p codec=x264"},
      {"The.Year.2000.Problem.mkv", "\"The Year 2000 Problem\""},
      {"Harry.Potter.and.the.Deathly.Hallows.Part.2.2011.720p.BluRay.x264-CiNEFiLE",
       "\"Harry Potter and the Deathly Hallows Part 2\" 2011 source=BluRay resolution=720p "
       "codec=x264 group=CiNEFiLE"},
      // Brackets, parentheses, underscores, blanks.
      {"Blade Runner 2049 (2017) [1080p] [BluRay] [5.1] [YTS.MX].mp4",
       "\"Blade Runner 2049\" 2017 source=BluRay resolution=1080p audio=5.1 group=YTS.MX"},
      {"Movie.Name.2011.1080p.BluRay.x264-[YTS.AG].mp4",
       "\"Movie Name\" 2011 source=BluRay resolution=1080p codec=x264 group=YTS.AG"},
      {"Movie_Name_(2008)_DVDRip.avi", "\"Movie Name\" 2008 source=DVDRip"},
      {"Movie 2019 720p HDRip x264 AAC",
       "\"Movie\" 2019 source=HDRip resolution=720p codec=x264 audio=AAC"},
      {"Ocean's Eleven (2001).avi", "\"Ocean's Eleven\" 2001"},
      {"Fast & Furious 2009 720p BRRip x264",
       "\"Fast & Furious\" 2009 source=BRRip resolution=720p codec=x264"},
      {"Mission.Impossible.-.Fallout.2018.1080p.WEBRip.x264-RARBG",
       "\"Mission Impossible - Fallout\" 2018 source=WEBRip resolution=1080p codec=x264 "
       "group=RARBG"},
      {"Spider-Man.Far.From.Home.2019.720p.BluRay.x264-SPARKS",
       "\"Spider-Man Far From Home\" 2019 source=BluRay resolution=720p codec=x264 group=SPARKS"},
      {"Spider-Man.avi", "\"Spider-Man\""},
      {"Avengers.Endgame.2019.1920x1080.WEB-DL.mkv",
       "\"Avengers Endgame\" 2019 source=WEB-DL resolution=1080p"},
      // Sources, audio, services and tags.
      {"Some.Movie.2019.1080p.AMZN.WEB-DL.DDP5.1.H.264-NTG",
       "\"Some Movie\" 2019 source=WEB-DL resolution=1080p codec=H.264 audio=DDP5.1 "
       "service=AMZN group=NTG"},
      {"Some.Movie.2019.1080p.NF.WEBRip.DD+5.1.x264-CM",
       "\"Some Movie\" 2019 source=WEBRip resolution=1080p codec=x264 audio=DDP5.1 service=NF "
       "group=CM"},
      {"Movie.Name.2010.1080p.BluRay.x264.DTS-HD.MA.5.1-FGT",
       "\"Movie Name\" 2010 source=BluRay resolution=1080p codec=x264 audio=DTS-HD MA group=FGT"},
      {"Movie.Name.2010.720p.BluRay.x264.DTS-WiKi",
       "\"Movie Name\" 2010 source=BluRay resolution=720p codec=x264 audio=DTS group=WiKi"},
      {"Movie.Name.2019.1080p.WEB-DL.mkv", "\"Movie Name\" 2019 source=WEB-DL resolution=1080p"},
      {"Some.Movie.1999.DVDScr.XviD-XYZ", "\"Some Movie\" 1999 source=DVDScr codec=XviD group=XYZ"},
      {"Some.Movie.2019.HDCAM.x264-XYZ", "\"Some Movie\" 2019 source=CAM codec=x264 group=XYZ"},
      {"Some.Movie.2019.TS.XviD-XYZ", "\"Some Movie\" 2019 source=TS codec=XviD group=XYZ"},
      {"Some.Movie.2019.TELESYNC.XviD", "\"Some Movie\" 2019 source=TS codec=XviD"},
      {"The.Glass.Matrix.1999.PAL.DVDR-ROKIT", "\"The Glass Matrix\" 1999 source=DVD group=ROKIT"},
      {"Movie.Title.2019.PROPER.1080p.BluRay.x264-GRP",
       "\"Movie Title\" 2019 source=BluRay resolution=1080p codec=x264 group=GRP PROPER"},
      {"Movie.Title.2019.REPACK.720p.WEB-DL.AAC2.0.H.264-GRP",
       "\"Movie Title\" 2019 source=WEB-DL resolution=720p codec=H.264 audio=AAC2.0 group=GRP "
       "REPACK"},
      {"Movie.Name.2019.HYBRID.1080p.BluRay.x264-GRP",
       "\"Movie Name\" 2019 source=BluRay resolution=1080p codec=x264 group=GRP"},
      {"Movie.Name.2019.Open.Matte.1080p.WEB-DL",
       "\"Movie Name\" 2019 source=WEB-DL resolution=1080p"},
      {"Heat.1995.25fps.DVDRip.XviD", "\"Heat\" 1995 source=DVDRip codec=XviD fps=25"},
      {"Heat.1995.DVDRip.23.976.XviD", "\"Heat\" 1995 source=DVDRip codec=XviD fps=23.976"},
      // Title words that are also release words.
      {"Les.Miserables.2012.FRENCH.720p.BluRay.x264-LOST",
       "\"Les Miserables\" 2012 source=BluRay resolution=720p codec=x264 group=LOST"},
      {"The.French.Connection.1971.720p.BluRay.x264-CiNEFiLE",
       "\"The French Connection\" 1971 source=BluRay resolution=720p codec=x264 group=CiNEFiLE"},
      {"Cam.2018.1080p.NF.WEB-DL.DDP5.1.x264-NTG",
       "\"Cam\" 2018 source=WEB-DL resolution=1080p codec=x264 audio=DDP5.1 service=NF "
       "group=NTG"},
      {"Charlottes.Web.2006.720p.BluRay", "\"Charlottes Web\" 2006 source=BluRay resolution=720p"},
      {"Movie.Name.GERMAN.1080p.BluRay.x264-GRP",
       "\"Movie Name\" source=BluRay resolution=1080p codec=x264 group=GRP"},
      // CDs.
      {"The.Glass.Matrix.1999.DVDRip.XviD-NORDIC.CD2.avi",
       "\"The Glass Matrix\" 1999 source=DVDRip codec=XviD group=NORDIC CD2"},
      {"Heat 1995 DVDRip XviD cd 1.avi", "\"Heat\" 1995 source=DVDRip codec=XviD CD1"},
      {"Heat.1995.DVDRip.XviD.2CD-FLOW", "\"Heat\" 1995 source=DVDRip codec=XviD group=FLOW 2CD"},
      {"Heat.1995.DVDRip.part2.avi", "\"Heat\" 1995 source=DVDRip CD2"},
      {"Heat.CD1.avi", "\"Heat\" CD1"},
      // Release texts as the sites give them.
      {"DVDRip.XviD-KRONA", "\"\" source=DVDRip codec=XviD group=KRONA"},
      {"Matrix of Tides (2004) DVDRip.XviD-FLOW",
       "\"Matrix of Tides\" 2004 source=DVDRip codec=XviD group=FLOW"},
      {"The.Glass.Matrix.1999.DVDRip BDRip.XviD",
       "\"The Glass Matrix\" 1999 source=DVDRip codec=XviD"},
  };
  // Each failure prints the name that failed, and the loop goes on to the rest.
  for (const Case& c : cases) {
    EXPECT_EQ(Summary(ParseReleaseName(c.name)), c.expected) << c.name;
  }
}

TEST(ReleaseNameTest, EpisodeNames) {
  // Episodes are read from SxxEyy in any case, split by a dot, in 1x02 style, as double episodes
  // with or without a dash, as season-only packs and as anime "- 02" numbers. Text after the
  // episode, such as an episode title or a trailing [ettv], is not title, and dotted initials like
  // S.W.A.T collapse to SWAT.
  const Case cases[] = {
      {"Matrix.Station.S01E02.HDTV.XviD-LOFT.avi",
       "\"Matrix Station\" S01E02 source=HDTV codec=XviD group=LOFT"},
      {"the.office.us.s05e14.720p.hdtv.x264-ctu.mkv",
       "\"the office us\" S05E14 source=HDTV resolution=720p codec=x264 group=ctu"},
      {"Show Name s1e2.mkv", "\"Show Name\" S01E02"},
      {"Show.Name.S01.E02.720p.HDTV", "\"Show Name\" S01E02 source=HDTV resolution=720p"},
      {"Friends.1x02.The.One.With.The.Sonogram.DVDRip.XviD.avi",
       "\"Friends\" S01E02 source=DVDRip codec=XviD"},
      {"Doctor.Who.2005.S13E01.1080p.WEB.H264-MEMENTO",
       "\"Doctor Who\" 2005 S13E01 source=WEB resolution=1080p codec=H.264 group=MEMENTO"},
      {"Game_of_Thrones_S08E03_1080p_WEB_x264.mkv",
       "\"Game of Thrones\" S08E03 source=WEB resolution=1080p codec=x264"},
      {"Show.Name.S02E05E06.720p.HDTV.x264-KILLERS[ettv].mkv",
       "\"Show Name\" S02E05-E06 source=HDTV resolution=720p codec=x264 group=KILLERS"},
      {"Show.Name.S02E05-E06.720p.WEBRip",
       "\"Show Name\" S02E05-E06 source=WEBRip resolution=720p"},
      {"Show.Name.S02E05-06.720p.WEBRip", "\"Show Name\" S02E05-E06 source=WEBRip resolution=720p"},
      {"Chernobyl.S01.1080p.BluRay.x264-ROVERS",
       "\"Chernobyl\" S01 source=BluRay resolution=1080p codec=x264 group=ROVERS"},
      {"S.W.A.T.2017.S01E01.720p.HDTV.x264-KILLERS",
       "\"SWAT\" 2017 S01E01 source=HDTV resolution=720p codec=x264 group=KILLERS"},
      {"[SubsPlease] Spy x Family - 02 (1080p) [A1B2C3D4].mkv",
       "\"Spy x Family\" E02 resolution=1080p group=SubsPlease"},
      {"[HorribleSubs] One Piece - 1000 [720p].mkv",
       "\"One Piece\" E1000 resolution=720p group=HorribleSubs"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Summary(ParseReleaseName(c.name)), c.expected) << c.name;
  }
}

// Every release word after the title is listed, in order, with its kind and family.
TEST(ReleaseNameTest, ListsEveryReleaseWord) {
  // '&' joins two sources, and both are listed as tokens, while the film table shows r.source
  // keeping only the first for "DVDRip BDRip".
  const ReleaseName r = ParseReleaseName("The.Glass.Matrix.1999.DVDRip&BDRip.XviD.AC3-NORDIC");
  std::vector<std::string> listed;
  for (const ReleaseToken& token : r.tokens) {
    listed.push_back(std::string(ReleaseTokenKindName(token.kind)) + ":" + token.value + "/" +
                     token.family);
  }
  // Each entry is kind:value/family; the family groups related values, DVDRip under dvd and BDRip
  // under disc, and here equals the value for codec and audio. The group is not a token.
  EXPECT_EQ(listed, (std::vector<std::string>{"source:DVDRip/dvd", "source:BDRip/disc",
                                              "codec:XviD/XviD", "audio:AC3/AC3"}));
  EXPECT_EQ(r.group, "NORDIC");
}

// Release words inside the title are title words, not tokens.
TEST(ReleaseNameTest, TitleWordsAreNotReleaseWords) {
  // Proper and Web come before the year, so they stay in the title: no PROPER flag, and DVDRip is
  // the only token.
  const ReleaseName r = ParseReleaseName("The.Proper.Web.2010.DVDRip");
  EXPECT_EQ(r.title, "The Proper Web");
  EXPECT_FALSE(r.proper);
  ASSERT_EQ(r.tokens.size(), 1u);
  EXPECT_EQ(r.source, "DVDRip");
}

// Extensions other than media files are part of the name; "TS" in capitals is a source.
TEST(ReleaseNameTest, OnlyMediaExtensionsAreDropped) {
  // "TS" in capitals is the telesync source; lower-case ".ts" is taken as a media extension and
  // dropped, so no source remains.
  EXPECT_EQ(ParseReleaseName("Movie.2019.TS").source, "TS");
  EXPECT_EQ(ParseReleaseName("Movie.2019.ts").source, "");
  // A trailing ".x264" is not dropped as an extension, so it still parses as the codec.
  EXPECT_EQ(ParseReleaseName("Movie.2019.720p.x264").codec, "x264");
  // ".srt" and ".ZIP" stay in the name, yet they don't hide the year before them.
  EXPECT_EQ(ParseReleaseName("Movie.2019.srt").year, 2019);
  EXPECT_EQ(ParseReleaseName("Movie.2019.ZIP").year, 2019);
}

TEST(ReleaseNameTest, EmptyAndOddInput) {
  // Names made of nothing but separators, brackets, an episode marker or a group exercise empty
  // titles and empty fields.
  for (const char* name : {"", ".mkv", "-", " - ", "[]", "[x]", "/", "....", "S01E01", "-GROUP"}) {
    const ReleaseName r = ParseReleaseName(name);  // must not fail
    // The title is built from the input, so it can never be longer than the name.
    EXPECT_LE(r.title.size(), std::string(name).size()) << name;
  }
  // A bare episode marker with no title still yields episode 1.
  EXPECT_EQ(ParseReleaseName("S01E01").episode, 1);
  const ReleaseName backwards = ParseReleaseName("Show.S01E05E03.mkv");
  // A backward range E05E03 keeps the first episode and does not let lastEpisode fall below it, so
  // Summary would print a plain S01E05.
  EXPECT_EQ(backwards.episode, 5);
  EXPECT_EQ(backwards.lastEpisode, 5);
  // Only the start of a very long name is read.
  const ReleaseName longName = ParseReleaseName(std::string(100000, 'a') + ".2019.1080p-GRP");
  EXPECT_LE(longName.title.size(), 1024u);
  EXPECT_EQ(longName.group, "");
}

}  // namespace
}  // namespace orvane
