#pragma once
// The open named stores of the run and the data folder they live in: the same name answers
// the same store, and every name maps to its own file that cannot lie outside the folder.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

class SharedObject;

class SharedObjectRegistry {
public:
    // Encoded names longer than this are cut and given a hash of the whole name.
    static constexpr std::size_t kMaxStemLength = 120;

    // The store of this name, read from its file the first time it is asked for in the run.
    [[nodiscard]] static std::shared_ptr<SharedObject> getLocal(std::string_view name);

    // The folder that holds the store files, created (with its parents) at the first flush.
    // Forgets the open stores, so later getLocal calls read from the new folder.
    static void setDataFolder(std::filesystem::path folder);
    // Until set: $XDG_DATA_HOME/zuvella-zevez, else ~/.local/share/zuvella-zevez.
    [[nodiscard]] static std::filesystem::path dataFolder();

    // Forgets the open stores (what they did not flush is dropped); the next getLocal of a
    // name reads its file again, as a new run would.
    static void reset();

    // The file name of a store: letters, digits, '-', '_' and '.' kept, other bytes (and a
    // leading '.') as %XX, "" as "%", then ".json".
    [[nodiscard]] static std::string fileNameFor(std::string_view name);
    [[nodiscard]] static std::filesystem::path filePathFor(std::string_view name);
};

}  // namespace platform
