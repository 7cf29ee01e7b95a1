// Signature moves: the roster's phrases and the report's sentences (generated).
// Written by tools/gen_content.py from its content tables; edit those, not this file.
#pragma once

#include <array>
#include <string_view>

// clang-format off
namespace wexo::moves {

// The phrase a player's row holds, named by the card that holds it.
inline constexpr std::string_view kPhraseCard11 = "回马枪";
// Each phrase doubles as a lookup key. specialMove compares the whole text, so a phrase that
// differs by one character from the value passed in gets nullptr instead of its row. Both sides
// have to change together.
inline constexpr std::string_view kPhraseCard27 = "残血极限反打";
inline constexpr std::string_view kPhraseCard36 = "一波带走全场";
inline constexpr std::string_view kPhraseCard54 = "野区鬼魅穿梭";
inline constexpr std::string_view kPhraseCard55 = "无限刷钱流";
// In kTable a signature phrase is paired with an experience amount and a gold amount, in that
// order. This one carries 2000 experience and 2500 gold.
inline constexpr std::string_view kPhraseCard71 = "四保一终极运营";
inline constexpr std::string_view kPhraseCard72 = "高地极限翻盘";
inline constexpr std::string_view kPhraseCard76 = "真眼骗术";
inline constexpr std::string_view kPhraseCard80 = "假撤退真包夹";
inline constexpr std::string_view kPhraseCard82 = "塔下三秒换血";
inline constexpr std::string_view kPhraseCard85 = "毫秒级躲技能";
inline constexpr std::string_view kPhraseCard92 = "闪现接控制一条龙";
inline constexpr std::string_view kPhraseCard94 = "偷塔专业户";
inline constexpr std::string_view kPhraseCard101 = "绝境守高地";
// The row for this phrase leans fully to gold, 200 experience against 3000 gold. The next phrase,
// card 103, mirrors it with 3000 against 200, so swapping the two would go unnoticed by the
// compiler.
inline constexpr std::string_view kPhraseCard102 = "经济滚雪球";
inline constexpr std::string_view kPhraseCard103 = "全英雄池通吃";
inline constexpr std::string_view kPhraseCard104 = "兵线魔术师";
inline constexpr std::string_view kPhraseCard109 = "传说中的五杀之夜";
inline constexpr std::string_view kPhraseCard112 = "抢盾如探囊取物";
inline constexpr std::string_view kPhraseCard114 = "反向视野压制";
inline constexpr std::string_view kPhraseCard115 = "稳如老狗";
inline constexpr std::string_view kPhraseCard116 = "刀刀暴击的玄学";
inline constexpr std::string_view kPhraseCard121 = "自由人的即兴表演";
inline constexpr std::string_view kPhraseCard124 = "天价签约的神秘操作";
inline constexpr std::string_view kPhraseCard125 = "替补席上的呐喊";
inline constexpr std::string_view kPhraseCard128 = "开局就一人一刀从泉水杀穿到对面高地的封神之战";
// This phrase has no row in kTable, so specialMove gives nullptr for it although kPhrases lists
// it. One constant serves two cards because the roster builds card 154 as a copy of card 129,
// phrase included.
inline constexpr std::string_view kPhraseCard129 = "老将的最后一次团战指挥";  // (also card 154)
// Also without a row in kTable. These last two explain why kPhrases has 28 entries while the table
// has 26 signature rows.
inline constexpr std::string_view kPhraseCard153 = "复出首秀";

// What the report says after the minute and the side word.
inline constexpr std::string_view kReportCard11Late =
    "Tavrik拖到后期才亮出招牌回马枪，假意回城却反身一枪挑翻了追兵！";
// Taken when the first play comes at minute 30 or earlier. It sits second in the row's sentences,
// after the late one, and movePhrase picks by that position.
inline constexpr std::string_view kReportCard11Early =
    "Tavrik早早亮出招牌回马枪，假装撤退后猛然回身，追兵应声倒地！";
// Being non-empty in the third position is what makes usesChu() true for this row. If this text
// were empty, movePhrase would treat the row as a single-sentence one and return the late sentence
// at any minute.
inline constexpr std::string_view kReportCard11Again =
    "Tavrik又是一记回马枪，对手明知是计还是追了上去，再次倒在枪下。";
// From here on a row has one sentence. Its other two places stay empty, so movePhrase returns this
// text whatever the minute is and leaves chu untouched.
inline constexpr std::string_view kReportCard27 =
    "Oxlen丝血不退，残血极限反打，硬生生把追来的两人留在了原地。";
inline constexpr std::string_view kReportCard36 =
    "Mirabo抓住对面站位失误，一波带走全场，团战瞬间结束。";
// The player's name is part of the literal. movePhrase does not read its PhraseTexts for signature
// rows, so a name changed in the roster does not reach these sentences.
inline constexpr std::string_view kReportCard54 =
    "人称“野区幽灵”的Drusk在野区鬼魅般穿梭，对面打野整局没见过自己的野怪。";
inline constexpr std::string_view kReportCard55 =
    "Pelloq闷头刷钱二十分钟，装备成型后一人推平了一路高地。";
inline constexpr std::string_view kReportCard71 =
    "全队围绕Skarvi打出四保一终极运营，他的经济一路领先，对面无人能挡。";
inline constexpr std::string_view kReportCard72 =
    "Onvald在自家高地下连续两次极限操作，硬是把一场败局翻了过来。";
inline constexpr std::string_view kReportCard76 =
    "Brisko在河道放下一个真眼当诱饵，来排眼的对手全部掉进了埋伏。";
inline constexpr std::string_view kReportCard80 =
    "Yrrik带头佯装撤退，等对手追进野区时三面合围，一个不剩。";
inline constexpr std::string_view kReportCard82 =
    "Fenwe在塔下三秒之内完成换血，对手血量见底只能灰溜溜回家。";
inline constexpr std::string_view kReportCard85 =
    "Gorrum以毫秒级的反应躲开了对面全部控制技能，观众席一片惊呼。";
inline constexpr std::string_view kReportCard92 =
    "Vaskel闪现进场接上一整套控制，一条龙服务送走了对面核心。";
inline constexpr std::string_view kReportCard94 =
    "偷塔专业户Tillo_x趁双方团战悄悄绕后，一口气拆掉了两座防御塔。";
// The duration here is fixed wording too. It does not follow the minute passed to movePhrase.
inline constexpr std::string_view kReportCard101 =
    "Quenry一人守住高地整整两分钟，等来了队友复活后的反击。";
inline constexpr std::string_view kReportCard102 =
    "Dovrel把经济优势像雪球一样越滚越大，对面的经济曲线被压得抬不起头。";
inline constexpr std::string_view kReportCard103 =
    "英雄池深不见底的Marzek掏出一手冷门英雄，打得对面完全摸不着头脑。";
inline constexpr std::string_view kReportCard104 =
    "“兵线魔术师”Nolvy把三路兵线带得恰到好处，对面疲于奔命。";
inline constexpr std::string_view kReportCard109 =
    "Ulgrin上演传说中的五杀之夜，一人横扫对面五名选手，全场起立鼓掌！";
inline constexpr std::string_view kReportCard112 =
    "Kappelo在对面眼皮底下抢走了复活盾，如探囊取物一般轻松。";
inline constexpr std::string_view kReportCard114 =
    "Sorwin把眼位插进了对面野区深处，反向视野压制让对手寸步难行。";
inline constexpr std::string_view kReportCard115 =
    "“老狗”Gastel被三人围攻依旧稳如泰山，技能一个没交就全身而退。";
inline constexpr std::string_view kReportCard116 =
    "Velmor刀刀暴击，玄学附体的他三刀就带走了对面一名满血英雄。";
inline constexpr std::string_view kReportCard121 =
    "自由人九拍来了一段即兴表演，随手几下就打乱了对面的节奏。";
inline constexpr std::string_view kReportCard124 =
    "身价天价的墨斗秀了一波神秘操作，至今没人看懂他想干什么。";
inline constexpr std::string_view kReportCard125 =
    "坐在替补席上的豆芽大声呐喊，队友们士气大振。";
// The last sentence, matching the card 128 phrase, whose row has the table's highest amounts, 8000
// experience and 8000 gold.
inline constexpr std::string_view kReportCard128 =
    "传奇选手铁砚重现封神之战，一人一刀从泉水杀穿到对面高地，比赛提前宣告结束！";

// Every phrase, by card.
inline constexpr std::array<std::string_view, 28> kPhrases = {
    kPhraseCard11,
    kPhraseCard27,
    kPhraseCard36,
    kPhraseCard54,
    kPhraseCard55,
    kPhraseCard71,
    kPhraseCard72,
    kPhraseCard76,
    kPhraseCard80,
    kPhraseCard82,
    kPhraseCard85,
    kPhraseCard92,
    kPhraseCard94,
    kPhraseCard101,
    kPhraseCard102,
    kPhraseCard103,
    kPhraseCard104,
    kPhraseCard109,
    kPhraseCard112,
    kPhraseCard114,
    kPhraseCard115,
    kPhraseCard116,
    kPhraseCard121,
    kPhraseCard124,
    kPhraseCard125,
    kPhraseCard128,
    kPhraseCard129,
    kPhraseCard153,
};

}  // namespace wexo::moves
