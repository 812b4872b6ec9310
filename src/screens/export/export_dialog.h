// The export choice of the monthly closing screen ("V Y B E R   T Y P U":
// DBF, VEMA, NE) and the DBF export dialog ("R I Z E N I   D B F"), with the
// export run behind its START button.
#pragma once

#include <cstdint>
#include <string>

// Runs the choice pop-up; after any choice the current centre's tables are
// reloaded (the all-centres export and the loaders it calls replace them).
// The argument is the closing screen's worker position, passed on and unused.
void choose_export_type(std::int16_t worker_index);

// Runs the DBF dialog and, after START, the export. With scope_locked
// non-zero the two scope boxes ignore clicks. The second argument is unused.
void run_dbf_export_dialog(std::int16_t scope_locked, std::int16_t unused = 0);

// Redraws the two scope boxes, the mark "X" in the chosen one and the name.
void draw_dbf_dialog_fields(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom);

// ---- the export run (no drawing) ----
// Default names: "dbf7.dbf", "dbf12.dbf" for the current centre, "dbfxx.dbf"
// for all centres.
std::string dbf_default_file_name(std::int16_t scope);
// Writes the job: scope 0 the workers of the tables as loaded, scope 99 the
// workers of every centre 1..32 that has any, in centre order
// (current_centre changes meanwhile). Ends the file, restores current_centre
// and reloads its tables. Returns the number of records written.
int run_dbf_export(std::int16_t scope, const std::string& file_name);
// Reloads the tables of current_centre: global settings, codes and their
// working copy, workers, individual settings (the month copy made when
// missing) and, unless the worker list has opened the closing screen, the
// month sums (made when missing).
void reload_export_centre_tables();
