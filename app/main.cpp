/*
 * Passes runProgram's result through finishProgram, whose value becomes the exit code.
 */
#include "Program.h"
#include "ProgramExit.h"

int main(int argc, char *argv[])
{
    return finishProgram(runProgram(argc, argv));
}
