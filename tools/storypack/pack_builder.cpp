/*
 * Builds a pack in two phases. First a group of worker threads turns the source items into files,
 * going through a cache whose folder names are hashes of the input. Then, once the threads have
 * finished without problems, a single thread writes the bundles, the manifest that holds their
 * hashes, the list that holds the manifest's hash, and finally the loose package and notice files.
 * That order matters, because each step hashes or names what the step before it put on disk.
 */
#include "tools/storypack/pack_builder.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "engine/bundle/atomic_file.h"
#include "engine/bundle/bundle_list.h"
#include "engine/bundle/bundle_writer.h"
#include "engine/bundle/hash128.h"
#include "engine/bundle/manifest.h"
#include "tools/storypack/atlas_builder.h"
#include "tools/storypack/converters.h"
#include "tools/storypack/progress.h"
#include "tools/storypack/recipes.h"
#include "tools/storypack/run_tool.h"

namespace storypack {

namespace fs = std::filesystem;
using engine::bundle::Hash128;

namespace {

// Bump when a converter's output changes for the same input, so old cache entries are not reused.
constexpr const char* kCONVERTER_VERSION = "1";

// A file that cannot be opened yields an empty result, not an error.
std::vector<std::uint8_t> readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::string readText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Pairs a path inside the pack with the file on disk that holds its bytes. For a copied item
// m_File is the source file itself, so outputs must only be read, not moved or changed.
struct Output {
    std::string m_AssetPath;
    fs::path m_File;
};

// One instance is shared by the worker threads. Results pass between runs through the cache
// folder, where an entry is complete from the moment it carries its final name.
class Converter {
public:
    Converter(const PackSource& pack, const fs::path& cacheDir, Problems& problems)
        : m_Pack(pack), m_Cache(cacheDir), m_Problems(problems) {}

    // The files the item becomes; empty after a reported failure.
    std::vector<Output> convert(const SourceItem& item) {
        // Copied files bypass the cache and count as neither converted nor reused.
        if (item.m_Kind == SourceKind::Copy)
            return {{item.m_AssetPath, item.m_Source}};
        std::string key = cacheKey(item);
        fs::path dir = m_Cache / key;
        // These names must match what produce() leaves in the folder, otherwise an entry never
        // counts as cached.
        std::vector<std::string> names = item.m_Kind == SourceKind::Atlas
                                             ? std::vector<std::string>{"texture.png", "table.asset"}
                                             : std::vector<std::string>{"out"};
        // An entry is reused only if all of its files are there, so an atlas folder that has lost
        // its table is not taken as a hit.
        bool cached =
            std::all_of(names.begin(), names.end(), [&](const auto& n) { return fs::exists(dir / n); });
        if (cached) {
            ++m_Reused;
        } else if (!produce(item, dir)) {
            return {};
        } else {
            ++m_Converted;
        }
        if (item.m_Kind == SourceKind::Atlas) {
            // Drops the six characters of ".asset": "Atlas/ui.asset" gives the base "Atlas/ui",
            // and the item becomes "Atlas/ui.png" plus "Atlas/ui.asset".
            std::string base = item.m_AssetPath.substr(0, item.m_AssetPath.size() - 6);
            return {{base + ".png", dir / "texture.png"}, {item.m_AssetPath, dir / "table.asset"}};
        }
        return {{item.m_AssetPath, dir / "out"}};
    }

    std::size_t converted() const { return m_Converted; }
    std::size_t reused() const { return m_Reused; }

private:
    // Hashes everything the result depends on: the converter version, the kind and the input
    // bytes. The kind goes in as its enum number, so renumbering SourceKind changes the keys. The
    // output path is left out for single files, so two items of one kind with equal content share
    // an entry.
    std::string cacheKey(const SourceItem& item) {
        std::string material = std::string("storypack-") + kCONVERTER_VERSION + "-" +
                               std::to_string(static_cast<int>(item.m_Kind)) + "\n";
        auto addFile = [&](const std::string& label, const fs::path& file) {
            std::string bytes = readText(file);
            // The size in front of the bytes marks where each file ends, so moving text from one
            // file to the next cannot produce the same material.
            material += label + "\n" + std::to_string(bytes.size()) + "\n" + bytes;
        };
        if (item.m_Kind == SourceKind::Atlas) {
            // buildAtlas is given this name, so two atlases with the same sprites but different
            // names need separate entries.
            material += fs::path(item.m_AssetPath).stem().string() + "\n";
            std::vector<fs::path> files;
            for (const auto& e : fs::directory_iterator(item.m_Source)) {
                if (e.is_regular_file())
                    files.push_back(e.path());
            }
            // Directory order is unspecified; without the sort the same folder could hash
            // differently from run to run.
            std::sort(files.begin(), files.end());
            for (const auto& f : files)
                addFile(f.filename().string(), f);
        } else {
            addFile("source", item.m_Source);
        }
        if (item.m_Kind == SourceKind::Video) {
            std::string error;
            // The recipe only names its images, so their bytes are added too; otherwise an edited
            // image would go on using the old video. A recipe that does not parse adds nothing
            // here and is reported by produce().
            if (auto recipe = parseVideoRecipe(readText(item.m_Source), error)) {
                for (const auto& layer : recipe->m_Layers) {
                    if (auto f = insideRoot(m_Pack.m_Root, item.m_Source.parent_path(), layer.m_Image))
                        addFile(layer.m_Image, *f);
                }
            }
        }
        return engine::bundle::hashText(material).toHex();
    }

    // Converts into a private work folder and renames it to finalDir at the end, so that a
    // half-finished conversion is not mistaken for a cache entry.
    bool produce(const SourceItem& item, const fs::path& finalDir) {
        std::random_device rd;
        // The random suffix keeps two threads apart when they convert items with the same key at
        // the same time. The "tmp-" prefix is what buildPack looks for when it clears leftovers.
        fs::path work = m_Cache / ("tmp-" + finalDir.filename().string() + "-" + std::to_string(rd()));
        fs::create_directories(work);
        std::string error;
        bool ok = false;
        switch (item.m_Kind) {
            case SourceKind::Svg:
                ok = rasteriseSvg(item.m_Source, work / "out", error);
                break;
            case SourceKind::Sound:
                if (auto recipe = parseSoundRecipe(readText(item.m_Source), error)) {
                    // The result is renamed to "out" whatever its format, so the cache check needs
                    // one name only. The real extension comes from the item's asset path.
                    fs::path result = work / ("result." + recipe->m_Format);
                    ok = synthesiseSound(*recipe, work, result, error);
                    if (ok)
                        fs::rename(result, work / "out");
                }
                break;
            case SourceKind::Video:
                if (auto recipe = parseVideoRecipe(readText(item.m_Source), error)) {
                    fs::path result = work / "result.mp4";
                    ok =
                        renderVideo(*recipe, item.m_Source.parent_path(), m_Pack.m_Root, work, result, error);
                    if (ok)
                        fs::rename(result, work / "out");
                }
                break;
            case SourceKind::Atlas:
                ok = buildAtlas(item.m_Source, fs::path(item.m_AssetPath).stem().string(), work, error);
                break;
            // convert() returns copied items before it gets here; the case only completes the
            // switch.
            case SourceKind::Copy:
                break;
        }
        if (!ok) {
            m_Problems.add(m_Pack.shown(item.m_SourceRel), "", error.empty() ? "conversion failed" : error);
            fs::remove_all(work);
            return false;
        }
        // Keep only the outputs, then move the folder into place in one step.
        for (const auto& e : fs::directory_iterator(work)) {
            std::string n = e.path().filename().string();
            // A converter output with a new name has to be added here as well as in convert(), or
            // it is deleted before the move.
            if (n != "out" && n != "texture.png" && n != "table.asset")
                fs::remove_all(e.path());
        }
        std::error_code ec;
        fs::rename(work, finalDir, ec);
        if (ec) {
            // The rename fails when another thread has already stored the same key. That entry
            // came from identical input, so this copy is dropped and the existing one used. It is
            // a problem only if finalDir is still absent.
            fs::remove_all(work);
            if (!fs::exists(finalDir)) {
                m_Problems.add(m_Pack.shown(item.m_SourceRel), "",
                               "cannot store the result: " + ec.message());
                return false;
            }
        }
        return true;
    }

    const PackSource& m_Pack;
    fs::path m_Cache;
    Problems& m_Problems;
    // Atomic because the workers count at the same time.
    std::atomic<std::size_t> m_Converted{0};
    std::atomic<std::size_t> m_Reused{0};
};

// These formats are compressed already, so buildPack sets the entry's flag to false for them. The
// match is case-sensitive: "a.PNG" does not count.
bool compressed(const std::string& path) {
    for (const char* ext : {".png", ".ogg", ".mp4"}) {
        if (path.size() > 4 && path.compare(path.size() - 4, 4, ext) == 0)
            return true;
    }
    return false;
}

// Asks only for tools that this pack needs, so a pack of plain copies needs none. Each missing
// tool is reported against the first item of the kind that needs it, before any conversion starts.
bool toolsPresent(const PackSource& pack, Problems& problems) {
    struct Need {
        SourceKind kind;
        const char* tool;
    };
    bool ok = true;
    for (const Need& n : {Need{SourceKind::Svg, "rsvg-convert"}, Need{SourceKind::Atlas, "rsvg-convert"},
                          Need{SourceKind::Sound, "sox"}, Need{SourceKind::Video, "ffmpeg"}}) {
        auto it = std::find_if(pack.m_Items.begin(), pack.m_Items.end(),
                               [&](const SourceItem& i) { return i.m_Kind == n.kind; });
        if (it != pack.m_Items.end() && !toolAvailable(n.tool)) {
            problems.add(pack.shown(it->m_SourceRel), "",
                         std::string(n.tool) + " is not installed; it is needed to convert this file");
            ok = false;
        }
    }
    return ok;
}

// Makes dir hold exactly the given outputs: writes what differs, then removes the other files.
// Anything placed there by hand is therefore deleted.
bool publishFiles(const fs::path& dir, const std::vector<Output>& outputs, Problems& problems) {
    std::set<fs::path> wanted;
    for (const auto& o : outputs) {
        fs::path target = dir / o.m_AssetPath;
        wanted.insert(target);
        fs::create_directories(target.parent_path());
        auto bytes = readBytes(o.m_File);
        // Unchanged files are left alone and keep their modification time.
        if (fs::exists(target) && readBytes(target) == bytes)
            continue;
        if (!engine::bundle::writeFileAtomically(target, bytes)) {
            problems.add(target.string(), "", "cannot write");
            return false;
        }
    }
    std::error_code ec;
    std::vector<fs::path> stale;
    // Stale files are collected first and removed after the walk, so the iterator does not run
    // over a tree that is changing.
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         ++it) {
        if (it->is_regular_file() && !wanted.count(it->path()))
            stale.push_back(it->path());
    }
    for (const auto& s : stale)
        fs::remove(s, ec);
    return true;
}

}  // namespace

// The summary's counts are filled in even when a conversion fails; the version folder and total
// size only as far as the build gets.
bool buildPack(const PackSource& pack, const fs::path& out, Problems& problems, BuildSummary& summary) {
    if (!toolsPresent(pack, problems))
        return false;
    fs::path cache = out / ".cache";
    fs::create_directories(cache);
    // Clears work folders left by an interrupted run. This has to happen before the workers start,
    // since they create folders with the same prefix.
    for (const auto& e : fs::directory_iterator(cache)) {
        if (e.path().filename().string().rfind("tmp-", 0) == 0)
            fs::remove_all(e.path());
    }
    Converter converter(pack, cache, problems);
    // Sized up front so that each worker writes only to its own slot and needs no lock. It also
    // keeps the outputs in item order, whichever thread finishes first.
    std::vector<std::vector<Output>> results(pack.m_Items.size());
    {
        Progress progress("converting", pack.m_Items.size());
        std::atomic<std::size_t> next{0};
        // hardware_concurrency() may return 0 when the count is unknown; the outer max then still
        // gives one worker.
        unsigned workers = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
        std::vector<std::thread> threads;
        for (unsigned w = 0; w < workers; ++w) {
            threads.emplace_back([&] {
                // next++ hands every index out once. With three items and two workers, the worker
                // that finishes first takes index 2.
                for (std::size_t i = next++; i < pack.m_Items.size(); i = next++) {
                    results[i] = converter.convert(pack.m_Items[i]);
                    progress.step(pack.m_Items[i].m_SourceRel);
                }
            });
        }
        for (auto& t : threads)
            t.join();
    }
    summary.m_Converted = converter.converted();
    summary.m_Reused = converter.reused();
    // Checked only after all threads have joined, so one run reports the failures of all items
    // rather than just the first.
    if (!problems.empty())
        return false;

    fs::path versionDir = out / "AOS" / std::to_string(pack.m_Version);
    fs::create_directories(versionDir);
    summary.m_VersionDir = versionDir;
    engine::bundle::Manifest manifest;
    engine::bundle::BundleList list;
    std::vector<Output> packageFiles, noticeFiles;
    std::map<std::string, std::vector<engine::bundle::BundleEntry>> bundles;
    for (std::size_t i = 0; i < pack.m_Items.size(); ++i) {
        const SourceItem& item = pack.m_Items[i];
        for (const Output& o : results[i]) {
            if (item.m_Area == Area::Package) {
                packageFiles.push_back(o);
            } else if (item.m_Area == Area::Notices) {
                noticeFiles.push_back(o);
            } else {
                // Only bundle entries get the pack's prefix; package and notice files keep their
                // plain paths.
                bundles[item.m_Bundle].push_back(
                    {pack.m_Prefix + o.m_AssetPath, readBytes(o.m_File), !compressed(o.m_AssetPath)});
            }
        }
    }
    // The extra step stands for the manifest and the list.
    Progress progress("writing", pack.m_BundleOrder.size() + 1);
    for (const auto& name : pack.m_BundleOrder) {
        fs::path file = versionDir / name;
        if (!engine::bundle::writeBundle(file, std::move(bundles[name]))) {
            problems.add(file.string(), "", "cannot write the bundle");
            return false;
        }
        // Taken from the finished file, so the manifest and the list describe the bytes actually
        // on disk.
        auto hash = engine::bundle::hashFile(file);
        auto size = fs::file_size(file);
        manifest.m_Bundles.push_back({name, *hash});
        list.m_BundleSizes.emplace_back(name, size);
        // Adds up the content bundles only; the manifest bundle is not part of the total.
        list.m_TotalSize += size;
        progress.step(name);
    }
    std::string manifestJson = manifest.toJson();
    fs::path manifestFile = versionDir / kMANIFEST_NAME;
    if (!engine::bundle::writeBundle(
            manifestFile, {{engine::bundle::Manifest::kASSET_PATH,
                            std::vector<std::uint8_t>(manifestJson.begin(), manifestJson.end()), true}})) {
        problems.add(manifestFile.string(), "", "cannot write the manifest bundle");
        return false;
    }
    list.m_ManifestName = kMANIFEST_NAME;
    // The list vouches for the manifest and the manifest for the bundles, so this hash can be
    // taken only after the manifest bundle is written.
    list.m_Hash = *engine::bundle::hashFile(manifestFile);
    std::string listJson = list.toJson();
    // Written last: a reader never sees a list that names bundles not yet written.
    if (!engine::bundle::writeFileAtomically(
            versionDir / engine::bundle::BundleList::kFILE_NAME,
            {reinterpret_cast<const std::uint8_t*>(listJson.data()), listJson.size()})) {
        problems.add((versionDir / engine::bundle::BundleList::kFILE_NAME).string(), "", "cannot write");
        return false;
    }
    progress.step("BundleData.json");
    progress.finish();
    summary.m_TotalSize = list.m_TotalSize;
    // Both folders are handled even when the pack has no such files, so that files from an earlier
    // build are removed.
    fs::create_directories(out / "package");
    fs::create_directories(out / "notices");
    return publishFiles(out / "package", packageFiles, problems) &&
           publishFiles(out / "notices", noticeFiles, problems);
}

}  // namespace storypack
