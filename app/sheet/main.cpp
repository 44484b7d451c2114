// storygame-sheet LIST --title TEXT --out FILE.png: a contact sheet of the screenshots LIST names
// ("path<TAB>label" a line), for a reviewer to look at a whole run at once. A long run goes on more pages,
// FILE-2.png and on, so each page stays a picture an image viewer shows whole.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/sheet/contact_sheet.h"

namespace {

constexpr std::size_t kSHOTS_PER_PAGE = 60;

// "sheet.png", page 2 -> "sheet-2.png".
std::string PageFile(const std::string& out, std::size_t page) {
    const std::size_t dot = out.rfind('.');
    const std::size_t slash = out.rfind('/');
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExtension ? out.substr(0, dot) : out;
    return stem + "-" + std::to_string(page) + (hasExtension ? out.substr(dot) : "");
}

}  // namespace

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
    if (!error.empty()) {
        std::fprintf(stderr, "storygame-sheet: %s\n", error.c_str());
        return 1;
    }
    const std::size_t pages =
        std::max<std::size_t>(1, (shots.size() + kSHOTS_PER_PAGE - 1) / kSHOTS_PER_PAGE);
    for (std::size_t page = 0; page < pages; ++page) {
        const auto first = shots.begin() + static_cast<long>(std::min(shots.size(), page * kSHOTS_PER_PAGE));
        const auto last =
            shots.begin() + static_cast<long>(std::min(shots.size(), (page + 1) * kSHOTS_PER_PAGE));
        const std::vector<sheet::Shot> part(first, last);
        const std::string file = page == 0 ? out : PageFile(out, page + 1);
        const std::string heading =
            pages == 1 ? title
                       : title + ", page " + std::to_string(page + 1) + " of " + std::to_string(pages);
        if (!sheet::WriteContactSheet(part, heading, file, error)) {
            std::fprintf(stderr, "storygame-sheet: %s\n", error.c_str());
            return 1;
        }
        std::printf("storygame-sheet: %zu screenshots on %s\n", part.size(), file.c_str());
    }
    return 0;
}
