#pragma once

#include <sys/types.h>

#include <vector>

// Other programs' open files, as on a busy desktop: helper processes that each hold a share of
// the files open (/dev/null, which every look at a descriptor must follow to a character device)
// while asked to, and none otherwise. Made before the benchmark starts threads, since it forks.
class FileLoad
{
public:
    // Forks as many helpers as the open-file limit needs for files; none hold any yet.
    explicit FileLoad(int files);
    // Ends the helpers.
    ~FileLoad();

    FileLoad(const FileLoad &) = delete;
    FileLoad &operator=(const FileLoad &) = delete;

    bool isReady() const { return !m_helpers.empty(); }
    int files() const { return m_files; }
    int helpers() const { return int(m_helpers.size()); }
    // Each helper opens its share and answers once it holds it; false when one could not.
    bool hold();
    // Each helper closes its files and answers once it has.
    bool release();

private:
    struct Helper
    {
        pid_t pid = -1;
        int commandFd = -1;
        int answerFd = -1;
    };

    bool tellAll(char command);
    void end();

    int m_files = 0;
    std::vector<Helper> m_helpers;
};
