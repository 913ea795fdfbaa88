// The nickname lists of the pretend players, as players of each language tend to write them.
#include <string_view>

#include "core/utils/fake/fake_user_nicks.hpp"

namespace vinto::core::Utils::Fake {
namespace {

// Holds 313 nicknames, read by position: both GetRandom functions draw an index below the list's
// size, so the array needs no count, sorting or end marker, and a new entry is in play as soon as
// it is added. Entries weigh the same within the list, so a name written twice would come up twice
// as often. FakeUserData gives one entry 0.6 / 313, about 0.19 %; FakeUserNicks, which takes this
// list nine times in ten, gives it about 0.29 %. Adding, removing or moving entries changes which
// name a given random sequence produces.
constexpr std::string_view kEnglish[] = {
    "Fun Orange",   "Fast Eagle",    "Kraken",     "Hurricane",   "Tempest",      "Pixel Fox",
    "Rocket Sam",   "Bouncy Bob",    "Night Owl",  "Turbo Tina",  "Lucky Duck",   "Iron Mole",
    "Shadow",       "Blaze",         "Viper",      "Ghost Rider", "Captain Hex",  "Sir Wobble",
    "Mad Max",      "Nova",          "Zephyr",     "Thunder",     "Frostbite",    "Maverick",
    "Phoenix",      "Rogue",         "Bandit",     "Cobra",       "Falcon",       "Jaguar",
    "Panther",      "Wolfie",        "Grizzly",    "Rhino",       "Mustang",      "Stingray",
    "Scorpion",     "Raven",         "Hawkeye",    "Nitro",       "Turbo",        "Drifter",
    "Sparky",       "Zippy",         "Dash",       "Bolt",        "Flash",        "Comet",
    "Meteor",       "Rocket",        "Blizzard",   "Cyclone",     "Typhoon",      "Avalanche",
    "Volcano",      "Quake",         "Storm",      "Lightning",   "Inferno",      "Eclipse",
    "Galaxy",       "Orbit",         "Nebula",     "Cosmo",       "Astro",        "Stardust",
    "Moonwalker",   "Sunny",         "Skyler",     "Cloudy",      "Happy Panda",  "Angry Bird",
    "Lazy Cat",     "Sleepy Dog",    "Crazy Frog", "Silly Goose", "Brave Lion",   "Tiny Tiger",
    "Big Bear",     "Little Wolf",   "Red Dragon", "Blue Shark",  "Green Goblin", "Black Knight",
    "White Rabbit", "Golden Boy",    "Silver Fox", "Purple Rain", "Pink Panther", "Yellow Jacket",
    "xXSniperXx",   "NoobMaster69",  "ProGamer",   "L33t",        "GGwp",         "EZ Win",
    "TryHard",      "Headshot",      "One Tap",    "Camper",      "Pwnage",       "Rekt",
    "YOLO",         "Lag Monster",   "AFK King",   "Ping 999",    "Respawn",      "Level Up",
    "Game Over",    "Insert Coin",   "Player One", "Mr. Bean",    "Mrs. Smith",   "Dr. Doom",
    "Lord Vader",   "King Arthur",   "Queen Bee",  "Prince Ali",  "Duke",         "Baron",
    "Ninja",        "Samurai",       "Viking",     "Pirate",      "Cowboy",       "Spartan",
    "Gladiator",    "Knight",        "Wizard",     "Sorcerer",    "Warlock",      "Paladin",
    "Ranger",       "Hunter",        "Assassin",   "Rogue One",   "Jedi",         "Sith",
    "Trooper",      "Commander",     "Major Tom",  "Sergeant",    "Captain",      "General",
    "Admiral",      "Pilot",         "Sniper",     "Tank",        "Medic",        "Scout",
    "Banana",       "Cookie",        "Muffin",     "Cupcake",     "Pancake",      "Waffle",
    "Donut",        "Pretzel",       "Nacho",      "Taco",        "Burrito",      "Pickle",
    "Peanut",       "Popcorn",       "Noodle",     "Dumpling",    "Meatball",     "Hot Dog",
    "Cheesy",       "Sushi",         "Mango",      "Kiwi",        "Lemon",        "Cherry",
    "Berry",        "Coconut",       "Pumpkin",    "Potato",      "Tomato",       "Carrot",
    "Bubbles",      "Giggles",       "Chuckles",   "Wiggles",     "Jiggly",       "Squishy",
    "Fluffy",       "Fuzzy",         "Snuggles",   "Cuddles",     "Buster",       "Rex",
    "Max",          "Buddy",         "Rocky",      "Duke Nukem",  "Spike",        "Tyson",
    "Bruno",        "Ace",           "Jack",       "Leo",         "Oscar",        "Charlie",
    "Milo",         "Toby",          "Finn",       "Zoe",         "Lily",         "Mia",
    "Emma",         "Olivia",        "Ava",        "Chloe",       "Ruby",         "Luna",
    "Stella",       "Daisy",         "Rosie",      "Bella",       "Speedy",       "Slowpoke",
    "Wheelie",      "Honk Honk",     "Vroom",      "Beep Beep",   "Skrrt",        "Burnout",
    "Pit Stop",     "Full Throttle", "Road Rage",  "Hot Wheels",  "Big Wheel",    "Gearhead",
    "Piston",       "Turbocharged",  "Drift King", "Speed Demon", "Fast Lane",    "Top Gear",
    "Iceman",       "Fireball",      "Rock",       "Stone Cold",  "Steel",        "Titan",
    "Atlas",        "Hercules",      "Zeus",       "Thor",        "Loki",         "Odin",
    "Apollo",       "Ares",          "Hermes",     "Poseidon",    "Hades",        "Athena",
    "Artemis",      "Medusa",        "Goliath",    "Colossus",    "Behemoth",     "Leviathan",
    "Hydra",        "Cerberus",      "Minotaur",   "Griffin",     "Pegasus",      "Unicorn",
    "Yeti",         "Bigfoot",       "Nessie",     "Gremlin",     "Troll",        "Ogre",
    "Orc",          "Elf",           "Dwarf",      "Hobbit",      "Zombie",       "Vampire",
    "Werewolf",     "Mummy",         "Goblin",     "Banshee",     "Phantom",      "Spectre",
    "Wraith",       "Reaper",        "Joker",      "Riddler",     "Penguin",      "Bane",
    "Sparrow",      "Magpie",        "Pelican",    "Flamingo",    "Toucan",       "Parrot",
    "Hamster",      "Bunny",         "Squirrel",   "Hedgehog",    "Otter",        "Beaver",
    "Badger",       "Raccoon",       "Koala",      "Sloth",       "Kangaroo",     "Llama",
    "Walrus",
};

// Holds 90 entries, each with 0.1 / 90, about 0.11 %, in FakeUserData's draw. The text is not
// ASCII, and a string_view's size counts bytes, not letters: in UTF-8 "Кит" is three letters but
// six bytes, so cutting a nickname at a byte count can split a letter. Some entries contain spaces
// and punctuation, as in "Макс ;)", and the draw copies them unchanged.
constexpr std::string_view kRussian[] = {
    "хлебушек",  "Кит",      "Муха",      "Лёха",     "Ёжик",      "Барсик",    "Пельмень",
    "Шустрик",   "Котлета",  "Гроза",     "Зайка",    "Медведь",   "Волчара",   "Лис",
    "Бобёр",     "Сова",     "Кабан",     "Тигрёнок", "Котяра",    "Пёсик",     "Батон",
    "Пирожок",   "Сырник",   "Блинчик",   "Пончик",   "Вареник",   "Борщ",      "Огурчик",
    "Картошка",  "Колбаса",  "Малыш",     "Братан",   "~Бро~",     "Дядя Ваня", "Тётя Мотя",
    "Дед",       "Бабуля",   "Сестрёнка", "Кузя",     "Чебурашка", "Гена",      "Шарик",
    "Матроскин", "Карлсон",  "Винни",     "Смешарик", "Колобок",   "Буратино",  "Незнайка",
    "Емеля",     "Танкист",  "Снайпер",   "Гонщик",   "Чемпион",   "Бандит",    "Пират",
    "Викинг",    "Ниндзя",   "Самурай",   "Царь",     "Молния",    "Ураган",    "Ветер",
    "Шторм",     "Буран",    "Метель",    "Вьюга",    "Туча",      "Гром",      "Звезда",
    "Солнышко",  "Ромашка",  "Ягодка",    "Вишенка",  "Малинка",   "Конфетка",  "Печенька",
    "Плюшка",    "Ватрушка", "Пряник",    "Саня",     "Серёга",    "Димон",     "Витёк",
    "Толян",     "Вован",    "Жека",      "Макс ;)",  "Ксюша",     "Настюха!!",
};

// With 22 entries this is the shortest of the five lists. The language is chosen before the name,
// so a list's length does not alter how often its language appears, only how soon its names
// repeat: each one here has 0.1 / 22, about 0.45 %, more than twice the share of an English one.
// Lengthening the list makes repeats rarer without making Ukrainian players more common.
constexpr std::string_view kUkrainian[] = {
    "Анастасия", "Максим",  "Богдан", "Оксана",  "Тарас",   "Соломія",  "Дмитро", "Ірина",
    "Олександр", "Наталія", "Андрій", "Олена",   "Василь",  "Юлія",     "Микола", "Катерина",
    "Іван",      "Тетяна",  "Петро",  "Людмила", "Ярослав", "Світлана",
};

// Holds 100 entries, so each has 0.1 % in FakeUserData's draw. Lengths run from one character, as
// in "风", to five, as in "快乐每一天"; in UTF-8 these take 3 and 15 bytes, so neither the byte count
// nor a Latin letter width tells how much room a name needs.
constexpr std::string_view kChinese[] = {
    "乐乐",     "大宝",     "小龙",   "阿杰",     "晓雪",       "大熊",     "豆豆",     "星星",
    "胖虎",     "小白",     "小黑",   "阿飞",     "小明",       "小红",     "甜甜",     "贝贝",
    "欢欢",     "笑笑",     "果果",   "糖糖",     "小猫咪",     "小狗狗",   "兔兔",     "熊猫",
    "老虎",     "飞龙",     "神龙",   "龙哥",     "虎哥",       "强哥",     "大侠",     "少侠",
    "剑客",     "刀客",     "浪子",   "游侠",     "无敌",       "战神",     "王者",     "霸主",
    "小可爱",   "萌萌哒",   "呆呆",   "憨憨",     "二狗",       "铁蛋",     "狗蛋",     "石头",
    "木头",     "小草",     "风",     "云",       "雨",         "雷",       "电",       "雪花",
    "月亮",     "太阳",     "星辰",   "彩虹",     "快乐每一天", "开心果",   "吃货",     "睡神",
    "学霸",     "学渣",     "码农",   "路人甲",   "打酱油",     "小透明",   "阿强",     "阿伟",
    "阿明",     "阿花",     "阿美",   "小李",     "老王",       "老张",     "小陈",     "小刘",
    "追风少年", "孤独的狼", "夜猫子", "冷酷到底", "一路向北",   "天天向上", "不想上班", "奶茶控",
    "火锅",     "饺子",     "包子",   "馒头",     "汤圆",       "粽子",     "月饼",     "~小鱼~",
    "小鱼儿",   "喵喵",     "汪汪",   "哈哈哈",
};

// Holds 100 entries too, 0.1 % each. Kanji stand beside kana, Latin letters and symbols, so a font
// that covers kanji alone would leave gaps in a name such as "たなか (^_^)". Decorated variants are
// entries of their own: "木村" and "木村 ♪" are different strings, and a comparison by text treats
// them as two players.
constexpr std::string_view kJapanese[] = {
    "佐藤",   "鈴木",   "高橋",   "田中",          "伊藤",         "渡辺",   "山本",   "中村",
    "小林",   "加藤",   "吉田",   "山田",          "佐々木",       "山口",   "松本",   "井上",
    "木村",   "林",     "斎藤",   "清水",          "山崎",         "森",     "池田",   "橋本",
    "阿部",   "石川",   "山下",   "中島",          "石井",         "小川",   "前田",   "岡田",
    "長谷川", "藤田",   "後藤",   "近藤",          "村上",         "遠藤",   "青木",   "坂本",
    "斉藤",   "福田",   "太田",   "西村",          "藤井",         "金子",   "岡本",   "藤原",
    "中野",   "三浦",   "原田",   "中川",          "松田",         "竹内",   "小野",   "田村",
    "中山",   "和田",   "石田",   "森田",          "上田",         "原",     "内田",   "柴田",
    "酒井",   "工藤",   "横山",   "宮崎",          "宮本",         "内藤",   "高木",   "安藤",
    "谷口",   "大野",   "丸山",   "今井",          "高田",         "藤本",   "武田",   "村田",
    "上野",   "杉山",   "増田",   "小山",          "大塚",         "平野",   "菅原",   "久保",
    "松井",   "千葉",   "☆佐藤☆", "すずき",        "たなか (^_^)", "ヤマダ", "Suzuki", "kobayashi!",
    "中村。", "木村 ♪", "高橋～", "いとう(*´▽`*)",
};

}  // namespace

// These spans point into the arrays above and copy no text; the arrays have static storage, so the
// views stay valid for the whole run. Each length comes from the array's type, so editing a table
// needs no change here. With constinit the compiler rejects an initialiser that would have to run
// at startup, which keeps a static initialiser in another source file from seeing a span that is
// still empty.
constinit const std::span<const std::string_view> FakeUserNicks::English{kEnglish};
constinit const std::span<const std::string_view> FakeUserNicks::Russian{kRussian};
constinit const std::span<const std::string_view> FakeUserNicks::Ukrainian{kUkrainian};
constinit const std::span<const std::string_view> FakeUserNicks::Chinese{kChinese};
constinit const std::span<const std::string_view> FakeUserNicks::Japanese{kJapanese};

constinit const std::array<NickList, 5> FakeUserNicks::ALL_LISTS{{
    {"en", kEnglish},
    {"ru", kRussian},
    {"uk", kUkrainian},
    {"zh", kChinese},
    {"ja", kJapanese},
}};

}  // namespace vinto::core::Utils::Fake
