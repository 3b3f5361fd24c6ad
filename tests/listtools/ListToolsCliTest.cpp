/*
 * Runs the command-line program against a temporary installed program directory and checks exit
 * codes, standard output and error text for generate and analyze. The cases include query runs
 * against a fake whois server and byte-exact golden output. Run puts --home with that directory
 * before every argument list, and Text reads the string table so expected messages follow the
 * installed resources. Refusals shared with the page exit with 1 and print the page's string.
 * Wrong option use exits with 2, and in both cases standard output stays empty.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/StrRes.h"
#include "base/Text.h"
#include "base/TextFile.h"
#include "support/CliProcess.h"
#include "support/FakeWhoisServer.h"
#include "support/TempProgramDir.h"

namespace tessaro::test {
namespace {

// The installed program directory; the string table answers what the command should print.
class ListToolsCliTest : public testing::Test {
 protected:
  CliResult Run(std::vector<std::string> args, const std::string& input = "") {
    // --home goes first so every command uses the fixture's directory, the same one PathOf names
    // files in.
    args.insert(args.begin(), {"--home", dir_.path().string()});
    return RunCli(args, input);
  }
  static std::string Text(int number) { return Utf16ToUtf8(StrRes::Instance().Get(number)); }
  static std::vector<std::string> Lines(const std::string& out) {
    std::vector<std::string> lines;
    // SplitLines drops each line break, so expected lines are written without them.
    for (const std::u16string& line : SplitLines(Utf8ToUtf16(out))) {
      lines.push_back(Utf16ToUtf8(line));
    }
    return lines;
  }
  void WriteFile(const std::string& name, const std::string& text) { dir_.WriteFile(name, text); }
  std::string PathOf(const std::string& name) const { return (dir_.path() / name).string(); }

  TempProgramDir dir_{TempProgramDir::Contents::kInstalledResources};
};

TEST_F(ListToolsCliTest, GenerateCombinesLettersDigitsFilesAndSuffixes) {
  const std::vector<std::string> letters = Lines(Run({"generate", "--letters", "2"}).out);
  ASSERT_EQ(letters.size(), 676u);
  EXPECT_EQ(letters.front(), "aa");
  EXPECT_EQ(letters.back(), "zz");
  // One digit before one letter goes into the back box with no front, so the names are the 260
  // combinations, each with .cn, and the second is 0b.cn.
  const CliResult digits = Run({"generate", "--digits", "1", "--letters", "1", "--digits-first",
                                "--into", "back", "--suffix", ".cn"});
  EXPECT_EQ(digits.exit_code, 0);
  ASSERT_EQ(Lines(digits.out).size(), 260u);
  EXPECT_EQ(Lines(digits.out)[1], "0b.cn");

  // The front file's CRLF, empty line and padded line give a and b, and the back file's lone CRs
  // give x and y. Each joined name takes the custom suffixes first, then the checked ones: .xyz,
  // .abc, .com, .中国.
  WriteFile("front.txt", "a\r\n\r\n b \n");
  WriteFile("back.txt", "x\ry\r");  // line ends of an old Mac editor
  const CliResult joined =
      Run({"generate", "--front", PathOf("front.txt"), "--back", PathOf("back.txt"), "--suffix",
           ".com,.中国", "--custom", ".xyz;.abc"});
  EXPECT_EQ(joined.exit_code, 0) << joined.err;
  EXPECT_EQ(Lines(joined.out),
            (std::vector<std::string>{"ax.xyz", "ax.abc", "ax.com", "ax.中国", "ay.xyz", "ay.abc",
                                      "ay.com", "ay.中国", "bx.xyz", "bx.abc", "bx.com", "bx.中国",
                                      "by.xyz", "by.abc", "by.com", "by.中国"}));
  // With --swap the 26 letters in the back box lead the two front names, giving 26 × 2 = 52 lines
  // that start aa, ab, ba.
  const CliResult swapped = Run(
      {"generate", "--front", PathOf("front.txt"), "--letters", "1", "--into", "back", "--swap"});
  ASSERT_EQ(Lines(swapped.out).size(), 52u);  // the back part comes first
  EXPECT_EQ(Lines(swapped.out)[1], "ab");
  EXPECT_EQ(Lines(swapped.out)[2], "ba");
}

// The generator's word lists are read like every list: a GB18030 file this program exported
// gives the same words as its UTF-8 twin.
TEST_F(ListToolsCliTest, GenerateReadsGb18030WordLists) {
  // The word list is written as GB18030 bytes, yet the output is the same UTF-8 names.
  WriteFile("front.txt", Utf16ToGb18030(u"中文\r\n域名\r\n"));
  const CliResult joined = Run({"generate", "--front", PathOf("front.txt"), "--suffix", ".cn"});
  EXPECT_EQ(joined.exit_code, 0) << joined.err;
  EXPECT_EQ(Lines(joined.out), (std::vector<std::string>{"中文.cn", "域名.cn"}));
}

TEST_F(ListToolsCliTest, GenerateReportsTheRefusalsOfThePage) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string message;
  };
  // Plain --letters 4 makes 456,976 names, more than 100,000, so without --yes the command stops
  // with the question text and code 1.
  const Case cases[] = {
      {{"generate", "--letters", "3", "--digits", "2"}, 1, Text(30)},
      {{"generate", "--letters", "1", "--custom", "xyz"}, 1, Text(124)},
      {{"generate", "--letters", "1", "--custom", ".xyz；.abc"}, 1, Text(122)},
      {{"generate", "--letters", "4"}, 1, Text(570) + " (--yes answers yes)"},
      {{"generate", "--letters", "5"}, 2, "--letters must be a whole number from 0 to 4"},
      {{"generate", "--suffix", ".xyz"}, 2, "--suffix takes suffixes"},
      {{"generate", "--threads", "3"}, 2, "--threads needs --query"},
  };
  for (const Case& c : cases) {
    const CliResult result = Run(c.args);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
  // --yes answers the question, so all 26^4 = 456,976 names are written.
  const CliResult answered = Run({"generate", "--letters", "4", "--yes"});
  EXPECT_EQ(answered.exit_code, 0);
  EXPECT_EQ(Lines(answered.out).size(), 456'976u);
}

TEST_F(ListToolsCliTest, AnalyzePrintsTheGroupsOrTheFilteredNames) {
  // ABC.com comes out lower-cased and a_b-c.com loses its underscore, as the expected lines show.
  const std::string input = "888.com\nABC.com\na_b-c.com\nzhong-guo.com\n中文.cn\n";
  // Only names, in group order, so the list can go straight into another command.
  const CliResult automatic = Run({"analyze", "--auto"}, input);
  EXPECT_EQ(automatic.exit_code, 0) << automatic.err;
  EXPECT_EQ(Lines(automatic.out), (std::vector<std::string>{"888.com", "abc.com", "ab-c.com",
                                                            "zhong-guo.com", "中文.cn"}));
  // --groups prints each group's heading from the string table, then its names, with an empty line
  // between groups.
  const CliResult groups = Run({"analyze", "--auto", "--groups"}, input);
  EXPECT_EQ(Lines(groups.out),
            (std::vector<std::string>{Text(100), "888.com", "", Text(102), "abc.com", "", Text(109),
                                      "ab-c.com", "zhong-guo.com", "中文.cn"}));
  // --json writes one object per line, with the name, the group key and the heading text.
  const CliResult json = Run({"analyze", "--auto", "--json"}, input);
  EXPECT_EQ(Lines(json.out)[0],
            "{\"domain\":\"888.com\",\"group\":\"com_digits\",\"heading\":\"" + Text(100) + "\"}");
  EXPECT_EQ(Lines(json.out)[4],
            "{\"domain\":\"中文.cn\",\"group\":\"other\",\"heading\":\"" + Text(109) + "\"}");
  WriteFile("names.txt", input);
  // Letters-and-hyphen composition with two-syllable pinyin keeps only zhong-guo.com, reading the
  // names from the file given last.
  const CliResult pinyin = Run({"analyze", "--manual", "--compose", "letters,hyphen", "--pinyin",
                                "two", PathOf("names.txt")});
  EXPECT_EQ(pinyin.exit_code, 0) << pinyin.err;
  EXPECT_EQ(pinyin.out, "zhong-guo.com\n");
  const CliResult letters = Run({"analyze", "--manual", "--min-length", "3"}, input);
  EXPECT_EQ(letters.out, "abc.com\n");
}

TEST_F(ListToolsCliTest, AnalyzeReportsTheRefusalsOfThePage) {
  struct Case {
    std::vector<std::string> args;
    int exit_code;
    std::string message;
  };
  const Case cases[] = {
      {{"analyze", "--manual", "--compose", ""}, 1, Text(118)},
      {{"analyze", "--manual", "--custom", ";"}, 1, Text(124)},
      {{"analyze", "--manual", "--min-length", "3", "--max-length", "2"}, 1, Text(120)},
      {{"analyze"}, 2, "analyze needs --auto or --manual"},
      {{"analyze", "--auto", "--manual"}, 2, "analyze needs --auto or --manual"},
      {{"analyze", "--manual", "--pinyin", "four"}, 2, "--pinyin takes one,two,three"},
      {{"analyze", "--auto", "missing.txt"}, 1, "cannot read missing.txt"},
      {{"analyze", "--manual", "--groups"}, 2, "--groups belongs to analyze --auto"},
      {{"analyze", "--auto", "--json", "--query"}, 2, "--json and --query exclude each other"},
  };
  // Every case gets abc.com on standard input; a file that cannot be read also exits with 1.
  for (const Case& c : cases) {
    const CliResult result = Run(c.args, "abc.com\n");
    EXPECT_EQ(result.exit_code, c.exit_code) << c.message;
    EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    EXPECT_EQ(result.out, "");
  }
}

TEST_F(ListToolsCliTest, QueryRunsGetTheNamesButNeverTheHeaders) {
  FakeWhoisServer server;
  // The environment points both .com and .cn lookups at the fake server before the commands run.
  setenv("TESSARO_WHOIS_SERVERS", (".com=" + server.Address() + ",.cn=" + server.Address()).c_str(),
         1);
  const CliResult analyzed =
      Run({"analyze", "--auto", "--query", "--format", "tsv", "--threads", "2"},
          "888.com\nabc.cn\n88888.com\n");
  EXPECT_EQ(analyzed.exit_code, 0) << analyzed.err;
  const std::vector<std::string> rows = Lines(analyzed.out);
  ASSERT_EQ(rows.size(), 4u);  // the column titles and three names
  EXPECT_TRUE(rows[1].starts_with("888.com\t"));
  EXPECT_TRUE(rows[2].starts_with("abc.cn\t"));
  EXPECT_TRUE(rows[3].starts_with("88888.com\t"));
  // Three connections for three names show that nothing but the names was queried.
  EXPECT_EQ(server.Connections(), 3);

  const CliResult generated =
      Run({"generate", "--letters", "1", "--suffix", ".com", "--query", "--format", "tsv"});
  EXPECT_EQ(generated.exit_code, 0) << generated.err;
  // The count is 26 one-letter .com names plus the column title row.
  ASSERT_EQ(Lines(generated.out).size(), 27u);
  EXPECT_TRUE(Lines(generated.out)[1].starts_with("a.com\t"));
}

// The names stream out one at a time, and they are the very lines the command wrote when it built
// the whole joined list before printing (files written then).
TEST_F(ListToolsCliTest, GenerateWritesTheSameNamesAsBefore) {
  const std::filesystem::path golden = TESSARO_GENERATE_GOLDEN_DIR;
  const std::string front = (golden / "front.txt").string();
  const std::string back = (golden / "back.txt").string();
  const struct {
    std::vector<std::string> args;
    std::string expected;
  } cases[] = {
      {{"--front", front, "--back", back}, "plain.out"},
      {{"--front", front, "--back", back, "--swap", "--suffix", ".com,.中国,.cn", "--custom",
        ".a;.b"},
       "swap-suffixes.out"},
      {{"--letters", "1", "--digits", "1", "--digits-first", "--into", "back", "--front", front,
        "--suffix", ".net"},
       "letters.out"},
      {{"--back", back, "--suffix", ".org"}, "back-only.out"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"generate"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const CliResult result = Run(args);
    EXPECT_EQ(result.exit_code, 0) << c.expected << ": " << result.err;
    std::string expected;
    ASSERT_TRUE(ReadFileBytes(golden / c.expected, &expected)) << c.expected;
    // Plain == compares the exact bytes, line breaks and encoding included, and a mismatch prints
    // the whole output.
    EXPECT_TRUE(result.out == expected) << c.expected << " differs:\n" << result.out;
  }
}

}  // namespace
}  // namespace tessaro::test
