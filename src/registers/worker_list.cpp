/*
 * Holds the starting values of the worker list's state, with drawing functions that do nothing and
 * searches that return fixed results whatever their argument.
 */
#include "registers/worker_list.h"

std::int32_t list_top = 0;
std::int16_t list_worker_count = 0;
std::int16_t worker_code_view = -1;
// Twelve blanks and the NUL fill the array exactly; surname_pattern does the same with sixteen.
char first_name_pattern[13] = "            ";
char surname_pattern[17] = "                ";
std::int32_t number_pattern = 0;
std::int16_t search_last_found = -1;
std::int16_t search_highlight = 0;

void show_worker_list(std::int16_t) {}
void draw_worker_screen() {}
void draw_worker_rows(std::int32_t, std::int16_t) {}
void draw_worker_marks(std::int32_t) {}
void draw_worker_code_column(std::int32_t, std::int16_t) {}
void draw_worker_count() {}
void draw_worker_filters() {}
void handle_worker_search_bar() {}
std::int16_t search_next_worker(std::int16_t) { return -5; }
std::int16_t find_worker_by_first_name(std::int16_t) { return -1; }
std::int16_t find_worker_by_surname(std::int16_t) { return -1; }
std::int16_t find_worker_by_number(std::int16_t) { return -1; }
