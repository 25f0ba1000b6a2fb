/*
 * Holds JsonView against Qt's own JSON reader, which serves as the reference. The first test
 * parses whole texts: where parse is sure, the tree must equal that of QJsonDocument, and where it
 * is not, the refusal is all that is checked. The second puts the same questions to the members of
 * one text through JsonView::Value and through a JsonTree made from Qt's document. In both, values
 * are read from a view only after its parse returned true.
 */
#include "utils/JsonView.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace Qt::Literals::StringLiterals;

namespace {

// What JsonView reads, QJsonDocument reads alike; what it is unsure of is left to QJsonDocument,
// which may take it or refuse it. Every row is read both ways.
TEST(JsonView, ReadsWhatQtReadsAlikeAndIsUnsureOfTheRest)
{
    struct Row
    {
        const char *name;
        QByteArray text;
        // What parse is to return. False does not mean bad JSON: 1.0 and 1e2 are valid and still
        // left to Qt.
        bool sure;
    };
    // The limits lie between neighbouring rows. A double holds every whole number up to
    // 9007199254740992, so fifteen digits are always exact, while 9999999999999999 would round to
    // 10000000000000000. The last row nests 40 arrays within the object, 41 levels in all.
    const Row rows[] = {
        {"a record's compact line",
         R"({"address":116,"line":"19200 8N1","list":[1,2,[]],"none":null,"ok":true,"x":{}})",
         true},
        {"blanks between the tokens", R"({ "a" : [ 1 , "b" ] , "c" : false })", true},
        {"keys in any order", R"({"b":1,"a":{"d":2,"c":3}})", true},
        {"the escapes of JSON", R"({"a":"q\"b\\s\/n\n\r\t\b\fu\u00e9\u4e2d"})", true},
        {"a surrogate escaped alone, kept as it stands", R"({"a":"\ud800x\udc00"})", true},
        {"UTF-8 of every length", "{\"a\":\"\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80\xef\xbf\xbe\"}",
         true},
        {"a negative number and fifteen digits", R"({"a":-5,"b":999999999999999})", true},
        {"two members of one name", R"({"a":1,"a":2})", false},
        {"a key with an escape", R"({"\u0061":1})", false},
        {"an escape JSON does not have", R"({"a":"\q"})", false},
        {"a fraction", R"({"a":1.0})", false},
        {"an exponent", R"({"a":1e2})", false},
        {"minus zero", R"({"a":-0})", false},
        {"sixteen digits", R"({"a":9999999999999999})", false},
        {"a leading zero", R"({"a":01})", false},
        {"a control character in a string", "{\"a\":\"\x01\"}", false},
        {"a byte-order mark first", "\xef\xbb\xbf{\"a\":1}", false},
        {"a blank after the object", "{\"a\":1} ", false},
        {"an array, not an object", "[1]", false},
        {"a surrogate in UTF-8", "{\"a\":\"\xed\xa0\x80\"}", false},
        {"an overlong form", "{\"a\":\"\xc0\xaf\"}", false},
        {"beyond U+10FFFF", "{\"a\":\"\xf4\x90\x80\x80\"}", false},
        {"a comma too many", R"({"a":[1,],"b":2})", false},
        {"a member without a value", R"({"a":})", false},
        {"a string not closed", R"({"a":"b})", false},
        {"a word that is no literal", R"({"a":nul})", false},
        {"nesting deeper than the view goes",
         "{\"a\":" + QByteArray(40, '[') + QByteArray(40, ']') + "}", false},
    };
    for (const Row &row : rows) {
        JsonView view;
        const bool sure = view.parse(row.text);
        EXPECT_EQ(sure, row.sure) << row.name;
        // There is no tree to compare after a refusal, and Qt's own verdict on the text does not
        // matter here.
        if (!sure)
            continue;
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(row.text, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << row.name;
        // QJsonObject keeps its keys sorted, so the order of members in the text plays no part in
        // the comparison.
        EXPECT_EQ(view.root().toJson(), QJsonValue(document.object())) << row.name;
    }
}

TEST(JsonView, ReadsMembersAsQJsonValueDoes)
{
    // A member of each kind: a number, a plain string, one with an escape, an object and an array.
    // In the raw literal the \n stays a backslash and an n, so it is the JSON parser that turns it
    // into a line end.
    const QByteArray text = R"({"n":7,"s":"ab","e":"a\nb","o":{"k":"v"},"l":[true,null]})";
    JsonView view;
    ASSERT_TRUE(view.parse(text));
    const JsonView::Value root = view.root();
    const JsonTree tree(QJsonDocument::fromJson(text).object());
    // Each question goes to every member, also to those of another kind and to one that is not
    // there, so the answers for a mismatch have to agree too.
    for (const char *key : {"n", "s", "e", "o", "l", "missing"}) {
        const QLatin1StringView name(key);
        EXPECT_EQ(root.value(name).isString(), tree.value(name).isString()) << key;
        EXPECT_EQ(root.value(name).toString(), tree.value(name).toString()) << key;
        // The default of -1 is no number in the text, so a fallback cannot pass for a value that
        // was read.
        EXPECT_EQ(root.value(name).toDouble(-1), tree.value(name).toDouble(-1)) << key;
        EXPECT_EQ(root.value(name).isEmpty(), tree.value(name).isEmpty()) << key;
        EXPECT_EQ(root.value(name).size(), tree.value(name).size()) << key;
        EXPECT_EQ(root.contains(name), tree.contains(name)) << key;
        EXPECT_EQ(root.value(name).textIs("ab"_L1), tree.value(name).textIs("ab"_L1)) << key;
    }
    // The bytes as they stand in the text, which is possible only where nothing needs decoding.
    EXPECT_EQ(root.value("s"_L1).plainText(), QByteArrayView("ab"));
    EXPECT_FALSE(root.value("e"_L1).plainText()) << "a string with escapes is decoded";
    EXPECT_TRUE(root.value("l"_L1).at(0).toBool());
    EXPECT_TRUE(root.value("l"_L1).at(1).isNull());
    // The list has two elements, so index 2 is one past its end: undefined, unlike the null that
    // stands at index 1.
    EXPECT_TRUE(root.value("l"_L1).at(2).isUndefined());
    EXPECT_TRUE(root.value("o"_L1).value("k"_L1).textIs("v"_L1));
}

} // namespace
