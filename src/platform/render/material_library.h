#pragma once
// Materials by name, read from assets/materials/NAME.json the first time they are asked for:
//   {"shader": "Lit", "color": [r, g, b, a], "mainTexture": "textures/x.png",
//    "normalTexture": "textures/x_n.png", "floats": {"_Glossiness": 0.8}}
// A material is made once and then shared by everything that names it.
#include <map>
#include <memory>
#include <string>

namespace cc {

class Material;

class MaterialLibrary {
public:
    explicit MaterialLibrary(std::string assetDir);

    // The shared material of that name. A missing or broken file is logged (file and JSON path)
    // and the name gets the plain fallback material, so the scene still shows.
    std::shared_ptr<Material> get(const std::string& name);
    // Whether a material of that name exists (loaded or made), without logging.
    bool has(const std::string& name);
    // Makes a material known under a name (materials built in code).
    void add(const std::string& name, std::shared_ptr<Material> material);
    std::shared_ptr<Material> fallback() const { return fallback_; }

    void setAssetDir(std::string assetDir) { assetDir_ = std::move(assetDir); }

private:
    std::shared_ptr<Material> load(const std::string& name, bool quiet);

    std::string assetDir_;
    std::map<std::string, std::shared_ptr<Material>> materials_;
    std::shared_ptr<Material> fallback_;
};

}  // namespace cc
