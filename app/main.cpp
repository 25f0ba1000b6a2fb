/*
 * Hands the result of runProgram to finishProgram, which gives the exit status.
 */
#include "app/Program.h"
#include "utils/ProgramExit.h"

int main(int argc, char *argv[])
{
    return finishProgram(runProgram(argc, argv));
}
