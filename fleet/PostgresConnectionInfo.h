#pragma once

#include <QList>
#include <QPair>
#include <QString>

// A PostgreSQL server as libpq's users name it: a URL ("postgresql://ledger.example/fleet?
// sslmode=verify-full") or keyword text ("service=fleet", "host=db1,db2
// target_session_attrs=read-write"). libpq itself takes the text apart, so every form and
// keyword it knows works as it does for psql; what the text leaves out, libpq takes from its
// environment (PGHOST, PGSERVICE, PGSSLMODE...) and the service file when it connects. A
// password is never part of the text: it would stand on a command line, in the settings and in
// every message that names the ledger. libpq reads it from PGPASSWORD, the password file
// (.pgpass, passfile) or the service file.
struct PostgresConnectionInfo
{
    enum class Problem : quint8 {
        None,
        // libpq cannot read the text (detail says why, in libpq's words).
        Unreadable,
        // The text gives a password (a URL's user:password@ or password=).
        PasswordGiven,
        // A value (of key) holds ';', which Qt's PostgreSQL driver turns into a blank.
        UnpassableValue,
    };

    // The text as typed, blanks around it dropped; empty when it gives a password or may hold
    // one that libpq could not take apart (then detail is empty too, since libpq quotes it).
    QString text;
    // The keywords the text gives and their values, in libpq's order; the password never.
    QList<QPair<QString, QString>> options;
    Problem problem = Problem::None;
    QString key;
    QString detail;

    bool isValid() const { return problem == Problem::None; }
    // The value the text gives key ("host", "dbname"...); empty when it gives none.
    QString value(const QString &key) const;
    // The text a message, the trace or a report shows: keyword text of every option given,
    // values quoted where libpq needs it ("host=db1,db2 dbname=fleet sslmode=require").
    QString shownText() const;

    // "postgresql://" and "postgres://" texts are URLs, any other text keyword text.
    static bool isUrl(const QString &text);
    static PostgresConnectionInfo parse(const QString &text);
    // A value as keyword text writes it: quoted ('a b', with \' and \\) when it is empty or
    // holds a blank, a quote or a backslash.
    static QString quoted(const QString &value);
};
