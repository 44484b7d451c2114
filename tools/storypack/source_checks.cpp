/*
 * Walks the items of a pack and tests each in the way its kind needs: an SVG must yield a pixel
 * size, a recipe must parse, an atlas folder goes to checkAtlasFolder. Findings collect in the
 * caller's Problems under the item's shown path. A bad item does not stop the loop, so one call
 * covers the whole pack.
 */
#include "tools/storypack/source_checks.h"

#include <fstream>

#include "tools/storypack/atlas_builder.h"
#include "tools/storypack/converters.h"
#include "tools/storypack/recipes.h"

namespace storypack {

namespace {

// A file that cannot be opened gives an empty string, so the failure surfaces only through what
// the recipe parser says about empty text.
std::string readText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace

void checkSources(const PackSource& pack, Problems& problems) {
    for (const SourceItem& item : pack.m_Items) {
        std::string shown = pack.shown(item.m_SourceRel);
        std::string error;
        switch (item.m_Kind) {
            case SourceKind::Copy:
                break;
            case SourceKind::Svg:
                if (!svgPixelSize(item.m_Source, error))
                    problems.add(shown, "", error);
                break;
            case SourceKind::Sound:
                if (!parseSoundRecipe(readText(item.m_Source), error))
                    problems.add(shown, "", error);
                break;
            case SourceKind::Video: {
                auto recipe = parseVideoRecipe(readText(item.m_Source), error);
                if (!recipe) {
                    problems.add(shown, "", error);
                    // Leaves the switch, not the loop: without a recipe there are no layers to
                    // look at, and the next item follows.
                    break;
                }
                for (const auto& layer : recipe->m_Layers) {
                    // Layer names are taken relative to the recipe's own folder, while the limit
                    // is the root of the pack.
                    auto file = insideRoot(pack.m_Root, item.m_Source.parent_path(), layer.m_Image);
                    if (!file) {
                        problems.add(shown, "",
                                     "layer '" + layer.m_Image + "' is outside the content folder");
                    } else if (!std::filesystem::is_regular_file(*file)) {
                        problems.add(shown, "", "layer '" + layer.m_Image + "' not found");
                    } else if (file->extension() == ".svg" && !svgPixelSize(*file, error)) {
                        problems.add(shown, "", "layer '" + layer.m_Image + "': " + error);
                    }
                }
                break;
            }
            case SourceKind::Atlas:
                checkAtlasFolder(item.m_Source, shown, problems);
                break;
        }
    }
}

}  // namespace storypack
