/*
 * Turns JSON values from scene and template files into engine values and links objects that refer
 * to one another by path. The conversions throw a plain std::runtime_error without a location;
 * FieldReader catches it and Fail raises an AssetError that names the place. References take two
 * steps: Defer queues a closure in the shared context during the build, and running the queue
 * later looks up the path and assigns the target. The context and the fields being assigned must
 * therefore stay at the same address until then.
 */
#include "engine/core/field_reader.hpp"

#include <cstdlib>

#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"

namespace engine {
namespace detail {

namespace {
float Number(const nlohmann::json& j) {
    if (!j.is_number())
        throw std::runtime_error("expected a number");
    return j.get<float>();
}

// Accepts from `minimum` to N entries. Elements past the end of a shorter array keep what `out`
// held, so a caller that lowers `minimum` must fill them first.
template <int N>
void FloatArray(const nlohmann::json& j, float (&out)[N], int minimum = N) {
    if (!j.is_array() || static_cast<int>(j.size()) < minimum || static_cast<int>(j.size()) > N)
        throw std::runtime_error("expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < static_cast<int>(j.size()); ++i)
        out[i] = Number(j[i]);
}
}  // namespace

void FromJson(const nlohmann::json& j, bool& out) {
    if (!j.is_boolean())
        throw std::runtime_error("expected true or false");
    out = j.get<bool>();
}

void FromJson(const nlohmann::json& j, int& out) {
    // A value written as 2.0 is parsed as floating point and is refused here.
    if (!j.is_number_integer())
        throw std::runtime_error("expected a whole number");
    out = j.get<int>();
}

void FromJson(const nlohmann::json& j, float& out) {
    out = Number(j);
}

void FromJson(const nlohmann::json& j, double& out) {
    if (!j.is_number())
        throw std::runtime_error("expected a number");
    out = j.get<double>();
}

void FromJson(const nlohmann::json& j, std::string& out) {
    if (!j.is_string())
        throw std::runtime_error("expected a text");
    out = j.get<std::string>();
}

void FromJson(const nlohmann::json& j, Vec2& out) {
    float v[2];
    FloatArray<2>(j, v);
    out = Vec2(v[0], v[1]);
}

void FromJson(const nlohmann::json& j, Vec3& out) {
    float v[3];
    FloatArray<3>(j, v);
    out = Vec3(v[0], v[1], v[2]);
}

void FromJson(const nlohmann::json& j, Vec4& out) {
    float v[4];
    FloatArray<4>(j, v);
    out = Vec4(v[0], v[1], v[2], v[3]);
}

void FromJson(const nlohmann::json& j, Quat& out) {
    Vec3 euler;
    FromJson(j, euler);
    out = QuatFromEuler(euler);
}

void FromJson(const nlohmann::json& j, Color& out) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        // The exact lengths keep every substr below in range: channel(3) reads characters 7 and 8.
        if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
            throw std::runtime_error("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
        auto channel = [&](int index) {
            char* end = nullptr;
            const std::string part = text.substr(1 + 2 * index, 2);
            const long value = std::strtol(part.c_str(), &end, 16);
            // strtol stops at the first character it cannot use, so "1g" ends one short and fails
            // instead of reading as 1.
            if (end != part.c_str() + 2)
                throw std::runtime_error("expected hexadecimal digits");
            return static_cast<float>(value) / 255.0f;
        };
        // "#ff8000" gives 1, 128/255 (about 0.502), 0 and alpha 1.
        out = Color{channel(0), channel(1), channel(2), text.size() == 9 ? channel(3) : 1.0f};
        return;
    }
    // Alpha is preset to 1 because a three-number array leaves v[3] untouched.
    float v[4] = {1, 1, 1, 1};
    FloatArray<4>(j, v, 3);
    out = Color{v[0], v[1], v[2], v[3]};
}

}  // namespace detail

Object* BuildContext::FindByPath(const std::string& path, Transform* scope) const {
    if (scope) {
        if (scope->Name() == path)
            return &scope->GetGameObject();
        if (Transform* found = engine::FindByPath(*scope, path))
            return &found->GetGameObject();
    }
    // Reached when the scope has no match; the first root that matches wins.
    for (Transform* root : roots) {
        if (root->Name() == path)
            return &root->GetGameObject();
        if (Transform* found = engine::FindByPath(*root, path))
            return &found->GetGameObject();
    }
    return nullptr;
}

void FieldReader::Fail(const char* field, const std::string& what) const {
    throw AssetError(_context.file, _objectPath, _type + "." + field, what);
}

void FieldReader::ReadTemplate(const char* name, TemplatePtr& out) const {
    std::string path;
    Read(name, path);
    // An absent or null field leaves the path empty, and `out` keeps its value.
    if (path.empty())
        return;
    try {
        out = _context.resources->LoadTemplate(path);
    } catch (const AssetError& e) {
        Fail(name, std::string("template \"") + path + "\" cannot be loaded: " + e.what());
    }
}

void FieldReader::Defer(const char* name, const std::string& path,
                        std::function<bool(Object&)> assign) const {
    std::string field = name;
    // Taken now because the scope stack may differ by the time the fixup runs.
    Transform* scope = _context.scopes.empty() ? nullptr : _context.scopes.back();
    // Strings are captured by value, so the closure does not depend on this reader still existing.
    _context.fixups.push_back([this_ctx = &_context, path, field, assign = std::move(assign),
                               objectPath = _objectPath, type = _type, scope] {
        Object* found = this_ctx->FindByPath(path, scope);
        if (!found)
            throw AssetError(this_ctx->file, objectPath, type + "." + field,
                             "no object at path \"" + path + "\"");
        if (!assign(*found))
            throw AssetError(this_ctx->file, objectPath, type + "." + field,
                             "object \"" + path + "\" has no component of the referenced type");
    });
}

}  // namespace engine
