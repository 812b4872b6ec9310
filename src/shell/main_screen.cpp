#include "shell/main_screen.h"

int run_program() { return 0; }
void show_memory_status() {}
