#pragma once

#include <stdexcept>
#include <string>

namespace engine {

/// A scene, template or data file that cannot be used. The message names the file, the object
/// path inside it and the field, so a designer can find the fault.
class AssetError : public std::runtime_error {
  public:
    AssetError(std::string file, std::string objectPath, std::string field, const std::string& what)
        : std::runtime_error(Compose(file, objectPath, field, what)),
          file(std::move(file)),
          objectPath(std::move(objectPath)),
          field(std::move(field)) {}

    std::string file;
    std::string objectPath;
    std::string field;

  private:
    static std::string Compose(const std::string& file, const std::string& objectPath,
                               const std::string& field, const std::string& what) {
        std::string message = file;
        if (!objectPath.empty())
            message += ": object '" + objectPath + "'";
        if (!field.empty())
            message += ": field '" + field + "'";
        return message + ": " + what;
    }
};

}  // namespace engine
