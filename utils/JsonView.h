#pragma once

#include <QByteArrayView>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <vector>

// A JSON object read where its text lies, without building a document: for many small
// documents of one shape read one after another (a record's lines), several times faster than
// QJsonDocument. It reads strict JSON and only what it can read exactly as QJsonDocument would;
// of anything else it says it is unsure, and the caller reads the text with QJsonDocument
// instead, which then takes it or refuses it. Unsure are: text before or after the object,
// control characters, an escape other than JSON's own, a key written with escapes, two members
// of one name, a number with a fraction, an exponent, a minus zero or more than 15 digits, UTF-8
// that is not well formed, and nesting deeper than MaxDepth. So whatever it reads, QJsonDocument
// reads alike, and nothing QJsonDocument refuses is ever read.
//
// Values are read through the members QJsonValue has (JsonTree gives a QJsonValue the same
// ones), so that one reading function serves both.
class JsonView
{
public:
    static constexpr int MaxDepth = 32;

    class Value;

    // Reads text, which must outlive what is read of it; false when unsure.
    bool parse(QByteArrayView text);
    // The object parse read.
    Value root() const;

private:
    enum class Type : quint8 { Undefined, Null, Bool, Number, String, Array, Object };

    struct Node
    {
        Type type = Type::Undefined;
        // A string with escapes, to be decoded.
        bool escaped = false;
        bool boolean = false;
        // A string's bytes (between its quotes); a container's first member or element.
        qint32 start = 0;
        qint32 length = 0;
        qint64 integer = 0;
    };

    struct Member
    {
        QByteArrayView key;
        qint32 value = 0;
    };

    class Parser;

    QByteArrayView m_text;
    std::vector<Node> m_nodes;
    // Each object's members, sorted by key; each array's elements, in order.
    std::vector<Member> m_members;
    std::vector<qint32> m_elements;
};

class JsonView::Value
{
public:
    Value() = default;

    bool isUndefined() const { return type() == Type::Undefined; }
    bool isNull() const { return type() == Type::Null; }
    bool isBool() const { return type() == Type::Bool; }
    bool isDouble() const { return type() == Type::Number; }
    bool isString() const { return type() == Type::String; }
    bool isArray() const { return type() == Type::Array; }
    bool isObject() const { return type() == Type::Object; }

    bool toBool(bool otherwise = false) const;
    double toDouble(double otherwise = 0) const;
    // Empty when the value is no string.
    QString toString() const;
    // A string equal to text.
    bool textIs(QLatin1StringView text) const;
    // A string's UTF-8 bytes, when it holds no escapes.
    std::optional<QByteArrayView> plainText() const;

    // An object's member; undefined when there is none or the value is no object.
    Value value(QLatin1StringView key) const;
    bool contains(QLatin1StringView key) const { return !value(key).isUndefined(); }
    // No object, or one without members.
    bool isEmpty() const;
    // An array's elements; none when the value is no array.
    qsizetype size() const;
    Value at(qsizetype index) const;

    // The value as QJsonDocument gives it.
    QJsonValue toJson() const;

private:
    friend class JsonView;
    Value(const JsonView *view, qint32 node)
        : m_view(view)
        , m_node(node)
    { }
    Type type() const { return m_view ? m_view->m_nodes[size_t(m_node)].type : Type::Undefined; }
    const Node &node() const { return m_view->m_nodes[size_t(m_node)]; }

    const JsonView *m_view = nullptr;
    qint32 m_node = 0;
};

// A QJsonValue read through the members JsonView::Value has.
class JsonTree
{
public:
    JsonTree() = default;
    JsonTree(QJsonValue value)
        : m_value(std::move(value))
    { }

    bool isUndefined() const { return m_value.isUndefined(); }
    bool isNull() const { return m_value.isNull(); }
    bool isBool() const { return m_value.isBool(); }
    bool isDouble() const { return m_value.isDouble(); }
    bool isString() const { return m_value.isString(); }
    bool isArray() const { return m_value.isArray(); }
    bool isObject() const { return m_value.isObject(); }

    bool toBool(bool otherwise = false) const { return m_value.toBool(otherwise); }
    double toDouble(double otherwise = 0) const { return m_value.toDouble(otherwise); }
    QString toString() const { return m_value.toString(); }
    bool textIs(QLatin1StringView text) const { return m_value.isString() && toString() == text; }
    std::optional<QByteArrayView> plainText() const { return std::nullopt; }

    JsonTree value(QLatin1StringView key) const { return m_value.toObject().value(key); }
    bool contains(QLatin1StringView key) const { return m_value.toObject().contains(key); }
    bool isEmpty() const { return m_value.toObject().isEmpty(); }
    qsizetype size() const { return m_value.toArray().size(); }
    JsonTree at(qsizetype index) const { return m_value.toArray().at(index); }

private:
    QJsonValue m_value;
};
