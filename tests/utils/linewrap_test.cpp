// Lines that fit a terminal: where a line may break in English and in Chinese, what never starts
// or ends a line, and how a path too long for a line is cut.

#include "utils/LineWrap.h"

#include <gtest/gtest.h>

namespace {

TEST(LineWrap, WhereLinesBreak)
{
    const struct
    {
        const char *name;
        const char *text;
        // Counted in terminal columns, not characters: at 20 a line holds ten Chinese characters,
        // so the eleventh of the second row wraps. In the row with the comma the tenth character
        // would fill the line and leave the comma to start the next, so only nine stay, 18
        // columns.
        int width;
        // Blanks put before each line but the first, counted within the width. With 20 and 7,
        // thirteen columns are left: "checked twice" fills them exactly and "over" goes to a line
        // of its own.
        int indent;
        // A blank at which a line breaks belongs to neither line. In the row with options, "read "
        // and the 17 columns of the first bracket make 22, over the width of 20, so the whole
        // bracket moves down although its first word would still fit.
        QStringList expected;
    } rows[] = {
        {"English at a blank",
         "The serial port does not exist.",
         20,
         0,
         {"The serial port does", "not exist."}},
        {"Chinese between any two characters, each two columns",
         "序列埠不存在請檢查纜線",
         20,
         0,
         {"序列埠不存在請檢查纜", "線"}},
        {"a comma never starts a line: the character before it goes along",
         "請檢查纜線與裝置電源，然後再試一次。",
         20,
         0,
         {"請檢查纜線與裝置電", "源，然後再試一次。"}},
        {"a full stop never starts a line", "序列埠不存在。然後", 20, 0, {"序列埠不存在。然後"}},
        {"an opening bracket goes on with what it opens",
         "已寫入裝置設定值與規劃（位址 5）",
         22,
         0,
         {"已寫入裝置設定值與規劃", "（位址 5）"}},
        {"Latin next to Chinese keeps its blank",
         "序列埠 \"/dev/ttyUSB0\" 不存在",
         22,
         0,
         {"序列埠 \"/dev/ttyUSB0\"", "不存在"}},
        {"a path breaks after a separator",
         "/tmp/a/very/long/path/to/ttyUSB0 is missing",
         20,
         0,
         {"/tmp/a/very/long/", "path/to/ttyUSB0 is", "missing"}},
        {"a word without separators breaks where the line ends",
         "abcdefghijklmnopqrstuvwxyz0123456789",
         20,
         0,
         {"abcdefghijklmnopqrst", "uvwxyz0123456789"}},
        {"lines after the first hang under the indent",
         "U-001: written and checked twice over",
         20,
         7,
         {"U-001: written and", "       checked twice", "       over"}},
        {"a line's own leading blanks stay",
         "  0    every port succeeded",
         20,
         7,
         {"  0    every port", "       succeeded"}},
        {"a bracketed option and its value stay together",
         "read [--line LINE ...] [--json]",
         20,
         2,
         {"read", "  [--line LINE ...]", "  [--json]"}},
        {"the text's own line breaks stay", "one\ntwo", 20, 0, {"one", "two"}},
        {"a number keeps its unit and the word it is",
         "請設定頻道 0（410 MHz），位址 5",
         20,
         0,
         {"請設定頻道 0", "（410 MHz），位址 5"}},
    };
    for (const auto &row : rows) {
        const QStringList lines
            = LineWrap::lines(QString::fromUtf8(row.text), row.width, row.indent);
        EXPECT_EQ(lines, row.expected) << row.name;
        // Checked apart from the expected lines, so a row written too wide by mistake fails as
        // well. A line may fill the width exactly, as "abcdefghijklmnopqrst" does with its 20
        // columns.
        for (const QString &line : lines)
            EXPECT_LE(LineWrap::columns(line), row.width) << row.name;
    }
}

} // namespace
