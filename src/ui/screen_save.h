// The screen save file "save.dat": a screen area too large to keep in
// memory, or the whole screen while a further screen opens over a dialog, is
// saved into it in tiles of 128 x 100 pixels and put back from it later.
// There is one level only: each save replaces the previous file.
//
// The file (current directory, hidden, left on disk): no header, the tiles
// one after another in the order they were taken (row by row, each row from
// left to right), each as x (int16), y (int16) and the image block of the
// area (x, y)-(x + 127, y + 99) (2 bytes width, 2 bytes height, then the
// palette indexes, as gfx::get_image makes it). A tile may reach past the
// screen's edge; that part carries no picture and is never drawn back.
#pragma once

#include <cstdint>

inline constexpr const char* kScreenSaveFile = "save.dat";
constexpr int kTileWidth = 128;
constexpr int kTileHeight = 100;
// Bytes of one tile record: x, y and the image block of 128 x 100 pixels.
constexpr int kTileImageBytes = 4 + kTileWidth * kTileHeight;
constexpr int kTileRecordBytes = 4 + kTileImageBytes;

// Saves the area (left,top)-(right,bottom) (screen coordinates) tile by tile,
// from (left, top) on, until the tiles cover right and bottom. When the file
// cannot be created nothing is saved or reported. With no memory for the tile
// buffer graphics are closed, "Chyba1: malo mista v pamati pro SAVE_SCREEN. \n"
// is printed and the program ends with exit code 1.
void save_screen(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom);
// Puts every complete tile of "save.dat" back at its place, stopping at the
// first incomplete or damaged one. A file that cannot be opened shows the
// error box "CHYBA OBNOVENI POZADI" (POZADI83). The file stays as it is.
void restore_screen();

// Tests: the next n tile buffers find no memory.
void fail_next_tile_buffers(int n = 1);
