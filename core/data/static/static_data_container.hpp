#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/data/static/chest/chest_static_data.hpp"
#include "core/data/static/params/ads_params_static_data.hpp"
#include "core/data/static/params/analytics_params_static_data.hpp"
#include "core/data/static/params/base_params_static_data.hpp"
#include "core/data/static/params/privacy_params_static_data.hpp"
#include "core/data/static/params/rate_us_params_static_data.hpp"
#include "core/data/static/record_reader.hpp"
#include "core/data/static/resource_static_data.hpp"
#include "core/managers/i_base_manager.hpp"
#include "engine/core/log.hpp"
#include "engine/core/resources.hpp"

namespace vinto::core::Data::Static {

/// The designer catalogue, read once from the resource "StaticData" at start-up and read-only
/// from then on. It owns every record; records refer to each other by pointer and live as long
/// as the catalogue. Lookups are linear scans in list order with exact, case-sensitive
/// identifiers, and answer nullptr when nothing matches. Main thread only.
class StaticDataContainer : public Managers::IBaseManager {
  public:
    StaticDataContainer() = default;
    StaticDataContainer(const StaticDataContainer&) = delete;
    StaticDataContainer& operator=(const StaticDataContainer&) = delete;

    BaseParamsStaticData BaseParams;
    PrivacyParamsStaticData PrivacyParams;
    RateUsParamsStaticData RateUsParams;
    AdsParamsStaticData AdsParams;
    AnalyticsParamsStaticData AnalyticsParams;
    std::vector<std::unique_ptr<ResourceStaticData>> ResourcesStatic;
    std::vector<std::unique_ptr<Chest::ChestStaticData>> ChestsStatic;

    /// The first resource whose Ident is `ident`.
    [[nodiscard]] const ResourceStaticData* GetResourceByIdent(std::string_view ident) const;
    /// The first chest whose Ident is `ident`.
    [[nodiscard]] const Chest::ChestStaticData* GetChestByIdent(std::string_view ident) const;
    /// Every chest whose Ident ends with `identPostfix` (every chest for ""), in list order.
    [[nodiscard]] std::vector<const Chest::ChestStaticData*> GetChestsByIdentPostfix(
        std::string_view identPostfix) const;
    /// Every chest whose Type is `chestType`, in list order.
    [[nodiscard]] std::vector<const Chest::ChestStaticData*> GetChestsByType(
        std::string_view chestType) const;

    /// Loads the catalogue resource `path` as a T (a heir of this class) and logs a summary of
    /// what it holds. Throws engine::AssetError naming the file, the record and the field.
    template <class T>
    static std::unique_ptr<T> LoadResource(engine::Resources& resources, const char* path) {
        auto container = std::make_unique<T>();
        container->SetResources(&resources);
        container->Load(*resources.LoadJson(path), resources.ResourceFile(path, ".json").string());
        engine::log::Info(std::string(path) + ": " + container->Summary());
        return container;
    }

    /// Fills a fresh catalogue from a parsed document; `file` names it in error messages. Runs
    /// the after-load hook when every record has been read and resolved.
    void Load(const nlohmann::json& document, const std::string& file);

    /// Where templates and icons of the records are looked up (none until set).
    [[nodiscard]] engine::Resources* GetResources() const { return _resources; }
    void SetResources(engine::Resources* resources) { _resources = resources; }

    /// Serialization hooks: before the catalogue would be written (never, at run time) and
    /// after it has been read. The base does nothing in either.
    virtual void OnBeforeSerialize() {}
    virtual void OnAfterDeserialize() {}

    /// One line on what the catalogue holds, for the start-up log.
    [[nodiscard]] virtual std::string Summary() const;

  protected:
    /// Reads this class's part of the top-level object. Heirs read theirs after calling the
    /// base: records may refer only to lists read before them.
    virtual void Read(RecordReader& root);

    /// Reads the array `field` of records with an identity. Each must carry a non-empty
    /// `Ident`, unique in the list, and a `Type`; `readFields` reads the rest of the record.
    template <class T, class ReadFields>
    void ReadRecords(RecordReader& root, const char* field, std::vector<std::unique_ptr<T>>& list,
                     ReadFields&& readFields) {
        const nlohmann::json& array = root.RequireArray(field);
        for (std::size_t i = 0; i < array.size(); ++i) {
            RecordReader record(array[i], root.File(), RecordName(field, array[i], i));
            auto item = std::make_unique<T>();
            ReadIdentity(record, *item, field, list);
            readFields(record, *item);
            record.Done();
            list.push_back(std::move(item));
        }
    }

  private:
    static std::string RecordName(const char* list, const nlohmann::json& element,
                                  std::size_t index);
    template <class T>
    void ReadIdentity(RecordReader& record, BaseStaticData& item, const char* list,
                      const std::vector<std::unique_ptr<T>>& earlier) {
        record.Require("Ident", item.Ident);
        if (item.Ident.empty())
            record.Fail("Ident", "must not be empty");
        for (std::size_t i = 0; i < earlier.size(); ++i)
            if (earlier[i]->Ident == item.Ident)
                record.Fail("Ident", "duplicate identifier '" + item.Ident + "', already used by " +
                                         RecordReader::Indexed(list, i));
        record.Require("Type", item.Type);
        item.SetCatalogue(this);
    }

    void ReadResources(RecordReader& root);
    void ReadChests(RecordReader& root);
    void CheckChestReferences(const std::string& file) const;
    void ReadParams(RecordReader& root);

    engine::Resources* _resources = nullptr;
};

}  // namespace vinto::core::Data::Static
