/*
 * Hands control to run_program and returns its result as exit status.
 */
#include "shell/main_screen.h"

int main() { return run_program(); }
