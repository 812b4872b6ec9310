// An icon file, read and drawn as a button and as a logo.
#include "fuzz_support.h"
#include "ui/frame.h"

FUZZ_LOADER("ico\\piesok.ico", nullptr) {
    icon_file icon;
    (void)read_icon_file("ico\\piesok.ico", icon);
    bottom("ico\\piesok.ico", 600, 440, 'H');
    draw_logo_file("ico\\piesok.ico", 0, 0);
}
