/*
 * Packs bundles described in memory into files and links them by hashes: the list holds the hash
 * of the manifest bundle, and the manifest holds the hash of each content bundle. Tests describe
 * the content with `add` and `change` or set the fields directly, and nothing reaches the disk
 * until `write` runs. It may run again after a change and then replaces the files of the same
 * version.
 */
#pragma once
// Writes a content version folder (AOS/<version>/: bundles, manifest bundle "AOS", BundleData.json) from a
// few named bundles of text entries, the way the content compiler lays it out.
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/bundle/bundle_list.h"
#include "engine/bundle/bundle_writer.h"
#include "engine/bundle/hash128.h"
#include "engine/bundle/manifest.h"

struct ContentFixture {
    std::filesystem::path m_Root;  // served as /content/
    int m_Version = 1;
    // bundle name -> (entry path -> text), in manifest order
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> m_Bundles;
    std::map<std::string, std::uint64_t> m_SizeOverride;  // sizes to claim in BundleData.json
    std::vector<std::string> m_Unsized;                   // bundles missing from BUNDLE_SIZE

    std::filesystem::path folder() const { return m_Root / "AOS" / std::to_string(m_Version); }

    static std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

    void add(const std::string& name, std::map<std::string, std::string> entries) {
        m_Bundles.emplace_back(name, std::move(entries));
    }
    void change(const std::string& name, const std::string& path, const std::string& text) {
        // Changes only the description in memory. An unknown bundle name has no effect, while an
        // unknown path adds a new entry to the bundle.
        for (auto& [bundle, entries] : m_Bundles) {
            if (bundle == name)
                entries[path] = text;
        }
    }

    void write() {
        std::filesystem::create_directories(folder());
        engine::bundle::Manifest manifest;
        engine::bundle::BundleList list;
        for (const auto& [name, entries] : m_Bundles) {
            std::vector<engine::bundle::BundleEntry> files;
            for (const auto& [path, text] : entries)
                files.push_back({path, bytesOf(text)});
            engine::bundle::writeBundle(folder() / name, files);
            // The hash is taken from the finished file, so it matches the bytes the server will
            // send.
            auto hash = engine::bundle::hashFile(folder() / name);
            manifest.m_Bundles.push_back({name, *hash});
            std::uint64_t size = std::filesystem::file_size(folder() / name);
            // Only the size claimed in the list changes; the file and its hash stay true.
            if (auto it = m_SizeOverride.find(name); it != m_SizeOverride.end())
                size = it->second;
            // With bg unsized, the manifest still names three bundles, while the list holds two
            // sizes and a total of atlas plus scripts.
            if (std::find(m_Unsized.begin(), m_Unsized.end(), name) == m_Unsized.end()) {
                list.m_BundleSizes.emplace_back(name, size);
                list.m_TotalSize += size;
            }
        }
        // Has to follow the loop, because the manifest must be complete before it is packed, and
        // the list below needs the hash of the packed file.
        engine::bundle::writeBundle(folder() / "AOS",
                                    {{engine::bundle::Manifest::kASSET_PATH, bytesOf(manifest.toJson())}});
        list.m_ManifestName = "AOS";
        list.m_Hash = *engine::bundle::hashFile(folder() / "AOS");
        // The temporary stream closes at the end of this statement, so the list is fully on disk
        // when `write` returns.
        std::ofstream(folder() / "BundleData.json", std::ios::binary | std::ios::trunc) << list.toJson();
    }
};
