/*
 * Defines the shared screen switches and resets them by assigning a default-initialised struct.
 */
#include "screens/ui/screen_state.h"

screen_state screen_ctx;

void reset_screen_state() { screen_ctx = screen_state{}; }
