#pragma once

// With OSTREL_ARGUMENTS_ONLY set in the environment, a program reads and checks its command line
// as always and then ends, saying on standard output what it would do ("ostrel-cli: would run
// read"), before it opens a file or a port or needs a display: the scripts take it the same way,
// so that the scripts test can try every command the manual shows, exactly as shown.
namespace ArgumentsOnly {

bool isAsked();

} // namespace ArgumentsOnly
