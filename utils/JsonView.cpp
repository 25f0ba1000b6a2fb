#include "utils/JsonView.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

constexpr int MaxDigits = 15;

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isContinuation(uchar c)
{
    return (c & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at text (its first byte not ASCII), or 0: no
// overlong form, no surrogate, nothing beyond U+10FFFF.
qsizetype utf8Sequence(const uchar *text, qsizetype left)
{
    const uchar first = text[0];
    const auto inRange = [&](qsizetype i, uchar low, uchar high) {
        return i < left && text[i] >= low && text[i] <= high;
    };
    if (first >= 0xC2 && first <= 0xDF)
        return inRange(1, 0x80, 0xBF) ? 2 : 0;
    if (first >= 0xE0 && first <= 0xEF) {
        const uchar low = first == 0xE0 ? 0xA0 : 0x80;
        const uchar high = first == 0xED ? 0x9F : 0xBF;
        return inRange(1, low, high) && inRange(2, 0x80, 0xBF) ? 3 : 0;
    }
    if (first >= 0xF0 && first <= 0xF4) {
        const uchar low = first == 0xF0 ? 0x90 : 0x80;
        const uchar high = first == 0xF4 ? 0x8F : 0xBF;
        return inRange(1, low, high) && inRange(2, 0x80, 0xBF) && inRange(3, 0x80, 0xBF) ? 4 : 0;
    }
    return 0;
}

} // namespace

class JsonView::Parser
{
public:
    Parser(JsonView &view)
        : m_view(view)
        , m_at(view.m_text.data())
        , m_end(view.m_text.data() + view.m_text.size())
    { }

    bool parseObject(int depth);
    bool atEnd() const { return m_at == m_end; }

private:
    bool value(int depth, qint32 &node);
    bool string(Node &node);
    bool number(Node &node);
    bool literal(const char *word);
    bool array(int depth, qint32 node);
    void skipSpace()
    {
        while (m_at < m_end && isSpace(*m_at))
            ++m_at;
    }
    qint32 newNode(Type type)
    {
        m_view.m_nodes.push_back({});
        m_view.m_nodes.back().type = type;
        return qint32(m_view.m_nodes.size() - 1);
    }
    qint32 offset(const char *at) const { return qint32(at - m_view.m_text.data()); }

    JsonView &m_view;
    const char *m_at;
    const char *m_end;
};

bool JsonView::Parser::parseObject(int depth)
{
    if (depth > MaxDepth || m_at >= m_end || *m_at != '{')
        return false;
    ++m_at;
    const qint32 node = newNode(Type::Object);
    QVarLengthArray<Member, 32> members;
    skipSpace();
    if (m_at < m_end && *m_at == '}') {
        ++m_at;
    } else {
        for (;;) {
            skipSpace();
            Node key;
            if (m_at >= m_end || *m_at != '"' || !string(key) || key.escaped)
                return false;
            skipSpace();
            if (m_at >= m_end || *m_at != ':')
                return false;
            ++m_at;
            skipSpace();
            Member member;
            member.key = QByteArrayView(m_view.m_text.data() + key.start, key.length);
            if (!value(depth, member.value))
                return false;
            members.append(member);
            skipSpace();
            if (m_at < m_end && *m_at == ',') {
                ++m_at;
                continue;
            }
            if (m_at < m_end && *m_at == '}') {
                ++m_at;
                break;
            }
            return false;
        }
    }
    const auto byKey = [](const Member &a, const Member &b) {
        return std::string_view(a.key.data(), size_t(a.key.size()))
            < std::string_view(b.key.data(), size_t(b.key.size()));
    };
    if (!std::is_sorted(members.begin(), members.end(), byKey))
        std::sort(members.begin(), members.end(), byKey);
    // Which of two members of one name QJsonDocument keeps is its own affair.
    if (std::adjacent_find(members.begin(), members.end(),
                           [](const Member &a, const Member &b) { return a.key == b.key; })
        != members.end())
        return false;
    Node &object = m_view.m_nodes[size_t(node)];
    object.start = qint32(m_view.m_members.size());
    object.length = qint32(members.size());
    m_view.m_members.insert(m_view.m_members.end(), members.begin(), members.end());
    return true;
}

bool JsonView::Parser::array(int depth, qint32 node)
{
    ++m_at;
    QVarLengthArray<qint32, 16> elements;
    skipSpace();
    if (m_at < m_end && *m_at == ']') {
        ++m_at;
    } else {
        for (;;) {
            skipSpace();
            qint32 element = 0;
            if (!value(depth, element))
                return false;
            elements.append(element);
            skipSpace();
            if (m_at < m_end && *m_at == ',') {
                ++m_at;
                continue;
            }
            if (m_at < m_end && *m_at == ']') {
                ++m_at;
                break;
            }
            return false;
        }
    }
    Node &array = m_view.m_nodes[size_t(node)];
    array.start = qint32(m_view.m_elements.size());
    array.length = qint32(elements.size());
    m_view.m_elements.insert(m_view.m_elements.end(), elements.begin(), elements.end());
    return true;
}

bool JsonView::Parser::value(int depth, qint32 &node)
{
    if (m_at >= m_end)
        return false;
    switch (*m_at) {
    case '{':
        node = qint32(m_view.m_nodes.size());
        return parseObject(depth + 1);
    case '[':
        if (depth + 1 > MaxDepth)
            return false;
        node = newNode(Type::Array);
        return array(depth + 1, node);
    case '"': {
        Node string;
        string.type = Type::String;
        if (!this->string(string))
            return false;
        node = newNode(Type::String);
        m_view.m_nodes[size_t(node)] = string;
        return true;
    }
    case 't':
    case 'f': {
        const bool truth = *m_at == 't';
        if (!literal(truth ? "true" : "false"))
            return false;
        node = newNode(Type::Bool);
        m_view.m_nodes[size_t(node)].boolean = truth;
        return true;
    }
    case 'n':
        if (!literal("null"))
            return false;
        node = newNode(Type::Null);
        return true;
    default: {
        Node number;
        number.type = Type::Number;
        if (!this->number(number))
            return false;
        node = newNode(Type::Number);
        m_view.m_nodes[size_t(node)] = number;
        return true;
    }
    }
}

bool JsonView::Parser::literal(const char *word)
{
    const qsizetype length = qsizetype(std::strlen(word));
    if (m_end - m_at < length || std::memcmp(m_at, word, size_t(length)) != 0)
        return false;
    m_at += length;
    return true;
}

bool JsonView::Parser::number(Node &node)
{
    const bool negative = m_at < m_end && *m_at == '-';
    if (negative)
        ++m_at;
    const char *digits = m_at;
    qint64 value = 0;
    while (m_at < m_end && *m_at >= '0' && *m_at <= '9') {
        value = value * 10 + (*m_at - '0');
        ++m_at;
        if (m_at - digits > MaxDigits)
            return false;
    }
    const qsizetype count = m_at - digits;
    if (count == 0 || (count > 1 && *digits == '0') || (negative && value == 0))
        return false;
    if (m_at < m_end && (*m_at == '.' || *m_at == 'e' || *m_at == 'E'))
        return false;
    node.integer = negative ? -value : value;
    return true;
}

bool JsonView::Parser::string(Node &node)
{
    ++m_at;
    const char *start = m_at;
    node.escaped = false;
    while (m_at < m_end) {
        const uchar c = uchar(*m_at);
        if (c == '"') {
            node.start = offset(start);
            node.length = qint32(m_at - start);
            ++m_at;
            return true;
        }
        if (c < 0x20)
            return false;
        if (c == '\\') {
            if (m_end - m_at < 2)
                return false;
            const char escape = m_at[1];
            if (escape == 'u') {
                if (m_end - m_at < 6)
                    return false;
                for (int i = 2; i < 6; ++i)
                    if (hexDigit(m_at[i]) < 0)
                        return false;
                m_at += 6;
            } else if (std::strchr("\"\\/bfnrt", escape) && escape != '\0') {
                m_at += 2;
            } else {
                return false;
            }
            node.escaped = true;
            continue;
        }
        if (c < 0x80) {
            ++m_at;
            continue;
        }
        const qsizetype sequence
            = utf8Sequence(reinterpret_cast<const uchar *>(m_at), qsizetype(m_end - m_at));
        if (sequence == 0)
            return false;
        m_at += sequence;
    }
    return false;
}

bool JsonView::parse(QByteArrayView text)
{
    m_text = text;
    m_nodes.clear();
    m_members.clear();
    m_elements.clear();
    // Offsets are kept in 32 bits.
    if (text.size() >= std::numeric_limits<qint32>::max())
        return false;
    if (text.isEmpty() || text.front() != '{' || text.back() != '}')
        return false;
    Parser parser(*this);
    // The object's end is the text's: nothing comes after it.
    if (parser.parseObject(1) && parser.atEnd())
        return true;
    m_nodes.clear();
    return false;
}

JsonView::Value JsonView::root() const
{
    if (m_nodes.empty())
        return {};
    return Value(this, 0);
}

bool JsonView::Value::toBool(bool otherwise) const
{
    return isBool() ? node().boolean : otherwise;
}

double JsonView::Value::toDouble(double otherwise) const
{
    return isDouble() ? double(node().integer) : otherwise;
}

std::optional<QByteArrayView> JsonView::Value::plainText() const
{
    if (!isString() || node().escaped)
        return std::nullopt;
    return QByteArrayView(m_view->m_text.data() + node().start, node().length);
}

bool JsonView::Value::textIs(QLatin1StringView text) const
{
    if (!isString())
        return false;
    if (const std::optional<QByteArrayView> plain = plainText())
        return *plain == QByteArrayView(text.data(), text.size());
    return toString() == text;
}

QString JsonView::Value::toString() const
{
    if (!isString())
        return {};
    const QByteArrayView bytes(m_view->m_text.data() + node().start, node().length);
    if (!node().escaped)
        return QString::fromUtf8(bytes);
    // The escapes were checked as the text was read; the bytes between them are UTF-8.
    QString text;
    text.reserve(bytes.size());
    qsizetype run = 0;
    qsizetype i = 0;
    const auto flush = [&] {
        text += QString::fromUtf8(bytes.sliced(run, i - run));
    };
    while (i < bytes.size()) {
        if (bytes[i] != '\\') {
            ++i;
            continue;
        }
        flush();
        const char escape = bytes[i + 1];
        switch (escape) {
        case 'b':
            text += u'\b';
            break;
        case 'f':
            text += u'\f';
            break;
        case 'n':
            text += u'\n';
            break;
        case 'r':
            text += u'\r';
            break;
        case 't':
            text += u'\t';
            break;
        case 'u': {
            char16_t unit = 0;
            for (int k = 2; k < 6; ++k)
                unit = char16_t(unit * 16 + hexDigit(bytes[i + k]));
            // A surrogate alone is kept as it stands, as QJsonDocument keeps it.
            text += QChar(unit);
            i += 4;
            break;
        }
        default:
            text += QLatin1Char(escape);
            break;
        }
        i += 2;
        run = i;
    }
    flush();
    return text;
}

JsonView::Value JsonView::Value::value(QLatin1StringView key) const
{
    if (!isObject())
        return {};
    const Node &object = node();
    const auto begin = m_view->m_members.begin() + object.start;
    const auto end = begin + object.length;
    const std::string_view wanted(key.data(), size_t(key.size()));
    const auto found = std::lower_bound(begin, end, wanted, [](const Member &member, auto k) {
        return std::string_view(member.key.data(), size_t(member.key.size())) < k;
    });
    if (found == end || std::string_view(found->key.data(), size_t(found->key.size())) != wanted)
        return {};
    return Value(m_view, found->value);
}

bool JsonView::Value::isEmpty() const
{
    return !isObject() || node().length == 0;
}

qsizetype JsonView::Value::size() const
{
    return isArray() ? node().length : 0;
}

JsonView::Value JsonView::Value::at(qsizetype index) const
{
    if (!isArray() || index < 0 || index >= node().length)
        return {};
    return Value(m_view, m_view->m_elements[size_t(node().start + index)]);
}

QJsonValue JsonView::Value::toJson() const
{
    switch (type()) {
    case Type::Undefined:
        return QJsonValue(QJsonValue::Undefined);
    case Type::Null:
        return QJsonValue(QJsonValue::Null);
    case Type::Bool:
        return node().boolean;
    case Type::Number:
        return node().integer;
    case Type::String:
        return toString();
    case Type::Array: {
        QJsonArray array;
        for (qsizetype i = 0; i < size(); ++i)
            array.append(at(i).toJson());
        return array;
    }
    case Type::Object: {
        QJsonObject object;
        for (qint32 i = 0; i < node().length; ++i) {
            const Member &member = m_view->m_members[size_t(node().start + i)];
            object.insert(QString::fromUtf8(member.key), Value(m_view, member.value).toJson());
        }
        return object;
    }
    }
    return {};
}
