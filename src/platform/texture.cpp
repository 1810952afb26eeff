/*
 * Keeps named pictures in one map reached through Lib(), with Read falling back to the generator
 * for names the map lacks.
 */
#include "platform/texture.h"

#include <map>
#include <mutex>

namespace eng {

namespace {

struct Entry {
    PixelImage image;
    uint64_t version = 0;
};

struct Library {
    // Map nodes stay put, so a pointer from Find survives later inserts of other names, until
    // Clear; std::less<> permits string_view lookups.
    std::map<std::string, Entry, std::less<>> pictures;
    Textures::Generator generator;
};

Library& Lib() {
    static Library lib;
    return lib;
}

}  // namespace

void Textures::Set(const std::string& name, PixelImage image) {
    Entry& e = Lib().pictures[name];
    e.image = std::move(image);
    ++e.version;
}

const PixelImage* Textures::Find(std::string_view name) {
    auto it = Lib().pictures.find(name);
    return it == Lib().pictures.end() ? nullptr : &it->second.image;
}

uint64_t Textures::Version(std::string_view name) {
    auto it = Lib().pictures.find(name);
    return it == Lib().pictures.end() ? 0 : it->second.version;
}

std::optional<PixelImage> Textures::Read(std::string_view name) {
    if (const PixelImage* p = Find(name)) return *p;
    // The result is not stored, so each such Read calls the generator again and Version stays 0.
    if (Lib().generator) return Lib().generator(name);
    return std::nullopt;
}

void Textures::SetGenerator(Generator g) { Lib().generator = std::move(g); }

void Textures::Clear() { Lib().pictures.clear(); }

}  // namespace eng
