// The glossary's terms across the five catalogues: wherever the English names a concept, each
// locale's translation says the glossary's term for it, and no translation uses another word for
// it. One catalogue worded apart from the others is what a native reader notices first.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

namespace {

struct Message
{
    QString catalogue;
    QString context;
    QString source;
    QString translation;
};

// Every message of every catalogue of language (zh_TW, zh_CN), numerus forms joined.
QList<Message> messagesOf(const QString &language)
{
    QList<Message> messages;
    const QDir folder(QStringLiteral(OSTREL_SOURCE_DIR "/translations"));
    const QStringList files
        = folder.entryList({QStringLiteral("*_%1.ts").arg(language)}, QDir::Files, QDir::Name);
    for (const QString &name : files) {
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QXmlStreamReader xml(&file);
        Message message;
        message.catalogue = name.section(u'_', 0, 0);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"name")
                message.context = xml.readElementText();
            else if (xml.name() == u"source")
                message.source = xml.readElementText();
            else if (xml.name() == u"translation")
                message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            if (xml.name() == u"translation")
                messages << message;
        }
    }
    return messages;
}

struct Term
{
    const char *name;
    // The English that names it (case-insensitive).
    const char *source;
    // What each locale says for it, and the words it never uses for it.
    const char *taiwan;
    const char *taiwanNever;
    const char *mainland;
    const char *mainlandNever;
};

// clang-format off
const Term Terms[] = {
    {"serial port", R"(serial port)", "序列埠", "串列埠|串口", "串口", "序列埠|串行端口"},
    {"device server", R"(device server)", "序列裝置伺服器", "序列設備伺服器|設備伺服器", "串口服务器", "设备服务器"},
    {"line settings", R"(line setting)", "通訊設定", "通信參數|線路設定", "通信参数", "通信设置|线路设置"},
    {"settings file", R"(settings file)", "設定檔", "設定文件", "配置文件", "设置文件"},
    {"provisioning", R"(provisioning)", "批次設定", "批量", "批量配置", "批量设置"},
    {"the record", R"(\b(the|its|their|no|plan's) record\b|^record:)", "作業紀錄", "作業記錄", "作业记录", "作业紀录"},
    {"the trace", R"((?<!--)\btrace\b)", "追蹤紀錄", "追蹤記錄", "跟踪日志", "跟踪记录|追踪日志"},
    {"the plan", R"(\b(the|a|its) plan\b)", "規劃表", "計劃表|計畫表", "计划表", "规划表"},
    {"reply", R"(\breply\b)", "回應", "回覆", "应答", "响应|回复"},
    {"read back", R"((?<!can be )read(ing)? (it |them |the device |a unit )?back|read-back|verifying read)", "回讀", "讀回確認", "回读", "读回确认"},
    {"channel", R"(\bchannel\b(?! or fre))", "頻道", "通道", "信道", "频道"},
    {"radio address", R"(radio address)", "無線位址", "無線地址", "无线地址", "无线位址"},
    {"baud rate", R"(\bbaud\b)", "鮑率", "波特率", "波特率", "鲍率"},
    {"unit", R"(\bunits?\b)", "單元", "單位", "单元", "单位"},
    {"station", R"(\bstations?\b)", "工作站", "站台", "工作站", "站点"},
    {"default", R"(\bdefault\b)", "預設", "默認", "默认", "缺省|预设"},
    {"file", R"(\bfiles?\b(?! size))", "檔", "文件", "文件", "档案"},
    {"program", R"(\bprograms?\b)", "程式", "(?<!處理)程序", "程序", "程式"},
    {"network", R"(\bnetwork\b)", "網路", "網絡", "网络", "网路"},
    {"verified", R"((?<!not )\bverified\b)", "已確認", "已驗證", "已确认", "已验证"},
    // A device's settings in a sentence are parted by the full-width comma, not by 、.
    {"a device's settings", R"(%1, address %2)", "，位址 %2", "、位址 [%\d]", "，地址 %2", "、地址 [%\d]"},
};
// clang-format on

TEST(Glossary, EachConceptHasOneTermInEveryCatalogue)
{
    for (const QString language : {QStringLiteral("zh_TW"), QStringLiteral("zh_CN")}) {
        const QList<Message> messages = messagesOf(language);
        ASSERT_GT(messages.size(), 300) << language.toStdString();
        const bool taiwan = language == u"zh_TW";
        for (const Term &term : Terms) {
            const QRegularExpression names(QString::fromUtf8(term.source),
                                           QRegularExpression::CaseInsensitiveOption);
            const QString said = QString::fromUtf8(taiwan ? term.taiwan : term.mainland);
            const QRegularExpression never(
                QString::fromUtf8(taiwan ? term.taiwanNever : term.mainlandNever));
            int named = 0;
            for (const Message &message : messages) {
                // Option names (--set-channel), placeholders (FILE) and the plan's column names
                // are never translated: they name no concept here.
                static const QRegularExpression untranslated(QStringLiteral(
                    R"(--[\w-]+|\b[A-Z][A-Z_]+\b|\bunit,address\S*|columns unit and address)"));
                const QString english = QString(message.source).remove(untranslated);
                const std::string where
                    = (language + u' ' + message.catalogue + u'/' + message.context
                       + QStringLiteral(": ") + message.source)
                          .toStdString();
                EXPECT_FALSE(never.match(message.translation).hasMatch())
                    << term.name << ", " << where << "\n  " << message.translation.toStdString();
                if (!names.match(english).hasMatch())
                    continue;
                ++named;
                // A help paragraph's lines are the translator's; a term may run over two.
                EXPECT_TRUE(QString(message.translation).remove(u'\n').contains(said))
                    << term.name << ": " << said.toStdString() << " missing in " << where << "\n  "
                    << message.translation.toStdString();
            }
            // A row whose English no longer occurs checks nothing.
            EXPECT_GT(named, 0) << term.name;
        }
    }
}

} // namespace
