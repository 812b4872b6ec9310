// The screen "STRUKTURA DATABANKY": which fields the DBF export writes. It
// lists the exportable fields of dbf_fields by name, each with its marker 'X'
// (exported) or '-' (not exported), shows a field's description when its
// name is clicked, and toggles markers after its own padlock has been opened.
// On leaving with changes it asks whether to write them into the
// configuration file of month_scope (0 the program directory's "DBF.CFG",
// 'U' the selected month's copy).
#pragma once

#include <cstdint>

// One slot of the displayed-field list: the index of the field in
// dbf_fields (-1 an empty slot) and its partner (5: an hours field whose
// minutes field is the next table entry; -1 none).
struct dbf_list_slot {
    std::int16_t field = -1;
    std::int16_t partner = -1;
};
constexpr int kDbfListSlots = 150;
constexpr int kDbfShownSlots = 90;  // 5 columns of 18 rows
constexpr int kDbfPartnerNext = 5;
extern dbf_list_slot dbf_field_list[kDbfListSlots];

// Builds dbf_field_list from dbf_fields and code_table_copy: the fields 0..52
// whose names neither end with "m" nor begin with "_", the hours fields of
// the codes that have an abbreviation and are not arrivals, then "kodp". Also
// gives the hours field of every code with an abbreviation the code's full
// name as its description.
void build_dbf_field_list();

// The screen; returns when the operator leaves.
void edit_dbf_structure();
// Builds the list and draws the screen.
void draw_dbf_structure_screen();
// The five marker columns.
void draw_dbf_markers();
void draw_dbf_marker_column_1();
void draw_dbf_marker_column_2();
void draw_dbf_marker_column_3();
void draw_dbf_marker_column_4();
void draw_dbf_marker_column_5();
// One click into the field area; unlocked 55 when the padlock is open. 55
// when a marker was changed, -1 otherwise.
std::int16_t handle_dbf_structure_click(std::int16_t unlocked);
