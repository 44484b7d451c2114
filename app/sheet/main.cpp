// storygame-sheet LIST --title TEXT --out FILE.png: a contact sheet of the screenshots LIST names
// ("path<TAB>label" a line), for a reviewer to look at a whole run at once.
#include <cstdio>
#include <string>

#include "app/sheet/contact_sheet.h"

int main(int argc, char** argv) {
    std::string list, title, out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if ((a == "--title" || a == "--out") && i + 1 < argc)
            (a == "--title" ? title : out) = argv[++i];
        else if (list.empty() && a.rfind("--", 0) != 0)
            list = a;
        else {
            std::fprintf(stderr, "usage: storygame-sheet LIST --title TEXT --out FILE.png\n");
            return 2;
        }
    }
    if (list.empty() || out.empty()) {
        std::fprintf(stderr, "usage: storygame-sheet LIST --title TEXT --out FILE.png\n");
        return 2;
    }
    std::string error;
    auto shots = sheet::ReadShotList(list, error);
    if (!error.empty() || !sheet::WriteContactSheet(shots, title, out, error)) {
        std::fprintf(stderr, "storygame-sheet: %s\n", error.c_str());
        return 1;
    }
    std::printf("storygame-sheet: %zu screenshots on %s\n", shots.size(), out.c_str());
    return 0;
}
