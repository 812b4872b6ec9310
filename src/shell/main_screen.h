// The program: start-up, the main screen and its loop, shutdown.
#pragma once

// Runs start-up, the main loop and shutdown; returns the exit code.
int run_program();
