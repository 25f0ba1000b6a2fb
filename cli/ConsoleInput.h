#pragma once

#include <QObject>

#include <memory>

// Lines typed at the terminal (standard input), as signals in the thread that made this object,
// so that its event loop goes on meanwhile: a prompt waiting for Enter still hears Ctrl+C at
// once. On Unix standard input is watched by the event loop; on Windows a thread of its own
// waits for each line.
class ConsoleInput : public QObject
{
    Q_OBJECT

public:
    explicit ConsoleInput(QObject *parent = nullptr);
    ~ConsoleInput() override;

    // Standard input is a terminal, where somebody can answer a prompt.
    static bool isTerminal();

    // A line is taken whole up to this many bytes; the rest of a longer one is dropped (the
    // line is no label then, and is refused as typed).
    static constexpr int MaxLineBytes = 1024;

signals:
    // A line ended with Enter (a scanner ends its label so): what was typed, without the line
    // end.
    void lineEntered(const QString &text);
    // Standard input is closed (Ctrl+D, or the end of a file or pipe): nobody answers any more.
    void closed();

private:
    class Reader;
    std::unique_ptr<Reader> m_reader;
};
