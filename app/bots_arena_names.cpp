#include <array>
#include <string>
#include <vector>

#include "app/bots_arena.hpp"
#include "engine/core/engine.hpp"

namespace hexfall {
namespace {

// Stand-ins for the roster's nickname tables: enough of each script to show on name tags.
const std::array<std::vector<const char*>, 5> kNames{{
    {"Fun Orange", "Fast Eagle", "Kraken", "Hurricane", "Tempest", "Pixel Fox", "Rocket Sam",
     "Bouncy Bob", "Night Owl", "Turbo Tina", "Lucky Duck", "Iron Mole"},
    {"хлебушек", "Кит", "Муха", "Лёха", "Ёжик", "Барсик", "Пельмень", "Шустрик", "Котлета",
     "Гроза"},
    {"Анастасия", "Максим", "Богдан", "Оксана", "Тарас", "Соломія", "Дмитро", "Ірина"},
    {"乐乐", "大宝", "小龙", "阿杰", "晓雪", "大熊", "豆豆", "星星", "胖虎", "小白"},
    {"佐藤", "鈴木", "高橋", "田中", "伊藤", "渡辺", "山本", "中村", "小林", "加藤"},
}};

}  // namespace

std::string RandomBotName(engine::Engine& engine) {
    engine::Random& random = engine.GetRandom();
    // Half of the pretend players write in English, the rest in one of the other four.
    const int language =
        random.Value() < 0.5f ? 0 : random.Range(1, static_cast<int>(kNames.size()));
    const auto& names = kNames[static_cast<std::size_t>(language)];
    return names[static_cast<std::size_t>(random.Range(0, static_cast<int>(names.size())))];
}

}  // namespace hexfall
