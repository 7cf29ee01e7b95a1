#!/usr/bin/env python3
"""Generates the game's player and hero content: data/roster_data.cpp,
data/hero_data.cpp and data/move_phrases.h.

Seeded, standard library only; it checks every rule the content must keep and
fails loudly when one is broken. The build never runs it: run it by hand after
changing the content and commit its output with it.

    python3 tools/gen_content.py          # writes the three files
    python3 tools/gen_content.py --check  # fails if the committed files differ
"""

import random
import sys
from collections import Counter
from pathlib import Path

SEED = 30_2015
ROOT = Path(__file__).resolve().parent.parent

# ---------------------------------------------------------------------------
# Fixed shapes of the game (not ours to choose)

ATTRS = ["gank", "zl", "lsl", "ysl", "dxnl", "wz1", "wz2", "wz3", "wz4", "wz5",
         "js", "ss", "yp", "jy", "zda", "ym", "zz", "jd", "fs", "jg",
         "tdhz", "xltl", "lh", "nl", "jl", "syx", "yzl", "xxl", "ldl", "yex"]
A = {name: i for i, name in enumerate(ATTRS)}

# k, zd, fee, overall, fans ranges and nationalities of the 24 teams.
# (zd, overall lo-hi, fans lo-hi, nationalities)
TEAMS = [
    ("DK", (69, 76), (100, 2000), ["China"] * 5),
    ("VG.P", (70, 73), (300, 500), ["China"] * 5),
    ("HGT", (65, 76), (500, 15000), ["China"] * 5),
    ("TongFu", (70, 77), (100, 5000), ["China"] * 5),
    ("CDEC", (68, 72), (500, 1000), ["China"] * 5),
    ("OB", (81, 90), (1000, 50000), ["China"] * 5),
    ("MVP", (70, 76), (100, 100), ["Korea"] * 4 + ["Australia"]),
    ("IMG", (71, 78), (500, 35000), ["China"] * 5),
    ("EP", (71, 73), (100, 100), ["China"] * 5),
    ("NV", (78, 89), (1000, 200000), ["Ukraine"] * 3 + ["Russian Federation"] * 2),
    ("EHOME", (75, 85), (3000, 25000), ["China"] * 4 + ["Macao"]),
    ("NEWBEE", (67, 78), (2000, 18000), ["China"] * 5),
    ("Rave", (76, 78), (1000, 1500), ["Philippines"] * 4 + ["United States"]),
    ("Hellraisers", (63, 84), (500, 18000),
     ["Russian Federation"] * 3 + ["Ukraine", "Kazakhstan"]),
    ("ALLIANCE", (78, 91), (2000, 100000), ["Sweden"] * 4 + ["France"]),
    ("NiP", (73, 84), (5000, 10000), ["Sweden"] * 4 + ["Ukraine"]),
    ("LGD", (76, 84), (10000, 30000), ["China"] * 5),
    ("TE", (76, 82), (1000, 5000), ["Ukraine"] * 3 + ["Russian Federation"] * 2),
    ("C9", (79, 83), (5000, 15000), ["Denmark"] * 2 + ["Canada", "Romania", "Germany"]),
    ("ASUS", (77, 82), (2000, 10000), ["Malaysia"] * 5),
    ("IG", (79, 82), (5000, 55000), ["China"] * 4 + ["Malaysia"]),
    ("EG", (80, 90), (1000, 250000), ["United States"] * 3 + ["Pakistan", "Canada"]),
    ("VG", (72, 81), (10000, 25000), ["China"] * 4 + ["Singapore"]),
    ("TS", (82, 85), (5000, 15000), ["Sweden"] * 2 + ["Estonia", "Germany", "Canada"]),
]
FEE_RANGE = [(2, 5), (1, 5), (1, 5), (2, 8), (1.5, 2.5), (25, 300), (1, 1), (1, 20), (1, 1),
             (8, 500), (5, 25), (3, 100), (2, 5), (1, 25), (5, 350), (10, 15), (3, 200),
             (5, 15), (3, 30), (3, 50), (15, 300), (5, 80), (7.5, 50), (10, 60)]
WAGE_RANGE = [(0.4, 0.8), (0.3, 0.5), (0.5, 0.7), (0.3, 1), (0.5, 0.8), (3, 10), (0.5, 0.5),
              (0.5, 5), (0.5, 0.5), (2, 30), (1.5, 3), (1, 8), (1, 2), (0.5, 5), (1.5, 35),
              (2, 3), (1, 10), (1, 3), (1, 12), (1, 4), (2.5, 10), (1, 50), (1.5, 3), (2, 8)]

# Cards 121..131 and 153: zd, gj, overall, wage, fee, fans, heroes.
SPECIAL = {
    121: ("无", "China", 73, 15, 0, 85000, 1),
    122: ("无", "China", 75, 5, 0, 10000, 1),
    123: ("无", "China", 76, 35, 0, 85000, 5),
    124: ("无", "China", 65, 3500, 0, 155000, 1),
    125: ("无", "China", 55, 0.1, 0, 15000, 1),
    126: ("退役", "China", 68, 0.8, 0, 15000, 5),
    127: ("退役", "俄罗斯", 85, 50, 0, 15000, 7),
    128: ("退役", "中国", 105, 500, 5000, 150000, 7),
    129: ("退役", "美国", 81, 4, 0, 15000, 6),
    130: ("退役", "中国", 87, 18, 0, 15000, 6),
    131: ("退役", "马来西亚", 108, 600, 6000, 15000, 11),
    153: ("退役", "中国", 84, 18, 0, 15000, 6),
}
SUBSTITUTES = {151: 126, 152: 127, 154: 129, 155: 130}  # 156 is 130 with its own handle
STORED = list(range(1, 132)) + [153]

GENERIC = {  # word -> (constant name, cards)
    "刷钱": ("kShuaqian", [1, 5, 25, 31, 37, 52]),
    "战意": ("kZhanyi", [2, 3, 14, 74, 81]),
    "拉野": ("kLaye", [4, 10, 12, 19, 40, 42, 43, 65, 69]),
    "游走": ("kYouzou", [6, 7, 18, 21, 22, 30, 32, 38, 39, 41, 44, 45, 57, 60, 61, 62, 64, 67,
                        75, 78, 79, 86, 87, 89, 95, 108, 118]),
    "三杀": ("kSansha", [8, 15, 16, 23, 24, 29, 33, 51, 59, 63, 70, 73, 84, 88, 90, 91, 97, 98,
                        105, 107, 111, 117, 126, 130, 131, 151, 155, 156]),
    "反杀": ("kFansha", [9, 34, 35, 99, 100, 110]),
    "谋略": ("kMoulue", [13, 17, 28, 50, 53, 58, 66]),
    "嘲讽": ("kChaofeng", [20]),
    "暴走": ("kBaozou", [26, 46, 47, 56, 68, 83, 93, 96, 106, 113, 119, 120, 122, 123, 127, 152]),
    "控制": ("kKongzhi", [48, 49, 77]),
}
SIGNATURE_CARDS = [11, 27, 36, 54, 55, 71, 72, 76, 80, 82, 85, 92, 94, 101, 102, 103, 104, 109,
                   112, 114, 115, 116, 121, 124, 125, 128]
NO_ROW_PHRASE_CARDS = [129, 153]  # 154 shares the phrase of 129

NATIONALITY_COUNTS = {
    "China": 69, "Sweden": 10, "Ukraine": 8, "Russian Federation": 7, "Malaysia": 6,
    "Korea": 4, "Philippines": 4, "United States": 4, "Canada": 3, "Germany": 2,
    "Denmark": 2, "Australia": 1, "Macao": 1, "Kazakhstan": 1, "France": 1, "Romania": 1,
    "Pakistan": 1, "Singapore": 1, "Estonia": 1, "中国": 5, "俄罗斯": 2, "美国": 2,
    "马来西亚": 1,
}

POOL_SIZES = [29, 25, 22, 17, 12]
POOL_STATS = [  # sm, sh, xdl ranges by pool
    ((7, 18), (6, 19), (1, 8)),
    ((5, 20), (9, 20), (1, 5)),
    ((3, 18), (10, 22), (1, 4)),
    ((5, 18), (5, 14), (1, 2)),
    ((4, 15), (10, 14), (1, 1)),
]
ROLES = ["成为核心", "先手击杀", "后手掩护", "团战", "推进", "保护核心"]

# ---------------------------------------------------------------------------
# Our content

# Money of each team's five cards as (fee, wage). Chosen so that exactly 88 of
# cards 1..120 stay under the start-of-career caps (fee < 25 and wage < 5), four
# cost exactly 25 and nine earn exactly 5. Pinned pairs go to the named cards.
MONEY = [
    [(2, 0.4), (5, 0.8), (3, 0.5), (4.5, 0.6), (2.5, 0.4)],
    [(1, 0.3), (5, 0.5), (2, 0.4), (3, 0.3), (1.5, 0.5)],
    [(1, 0.5), (5, 0.7), (2, 0.6), (3.5, 0.5), (1, 0.6)],
    [(2, 0.3), (8, 1), (4, 0.6), (3, 0.5), (6.5, 0.8)],
    [(1.5, 0.5), (2.5, 0.8), (2, 0.6), (1.5, 0.7), (2, 0.5)],
    [(25, 3), (300, 10), (80, 5), (150, 6), (45, 4)],
    [(1, 0.5)] * 5,
    [(1, 0.5), (20, 5), (8, 1.5), (12, 2), (3, 0.8)],
    [(1, 0.5)] * 5,
    [(500, 30), (8, 2), (60, 5), (120, 8), (15, 3)],
    [(25, 3), (5, 1.5), (12, 2), (18, 2.5), (9, 1.5)],
    [(100, 8), (3, 1), (10, 2), (22, 4), (40, 5)],
    [(2, 1), (5, 2), (3, 1.5), (4, 1), (2.5, 2)],
    [(25, 5), (1, 0.5), (6, 1), (14, 2.5), (3, 0.8)],
    [(350, 35), (5, 1.5), (12, 3), (90, 10), (200, 20)],
    [(10, 2), (15, 3), (12, 2.5), (13.5, 2), (11, 3)],
    [(200, 10), (3, 1), (16, 2), (70, 5), (35, 6)],
    [(5, 1), (15, 3), (8, 1.5), (10, 2), (12, 2.5)],
    [(30, 12), (3, 1), (9, 2), (18, 3), (25, 5)],
    [(50, 4), (3, 1), (6, 1.5), (12, 2), (20, 3)],
    [(300, 10), (15, 2.5), (60, 5), (120, 6), (40, 4)],
    [(80, 50), (5, 1), (10, 2), (18, 3), (30, 4)],
    [(50, 3), (7.5, 1.5), (12, 2), (20, 2.5), (15, 1.5)],
    [(60, 8), (10, 2), (20, 3), (35, 5), (28, 6)],
]
MONEY_PINNED = {47: (500, 30), 109: (80, 50)}

FAN_VALUES = [100, 300, 500, 800, 1000, 1500, 2000, 3000, 5000, 8000, 10000, 15000, 18000,
              20000, 25000, 30000, 35000, 50000, 55000, 85000, 100000, 150000, 155000, 200000,
              250000]
FAN_FORCED = {"DK": 800, "HGT": 8000, "LGD": 20000}  # the three values no range ends on

# Handles of the cards whose signature plays the report names.
NAMED_HANDLES = {
    11: "Tavrik", 27: "Oxlen", 36: "Mirabo", 54: "Drusk", 55: "Pelloq", 71: "Skarvi",
    72: "Onvald", 76: "Brisko", 80: "Yrrik", 82: "Fenwe", 85: "Gorrum", 92: "Vaskel",
    94: "Tillo_x", 101: "Quenry", 102: "Dovrel", 103: "Marzek", 104: "Nolvy", 109: "Ulgrin",
    112: "Kappelo", 114: "Sorwin", 115: "Gastel", 116: "Velmor", 129: "Drummock",
    121: "九拍", 122: "南瓜灯", 123: "碎碎念", 124: "墨斗", 125: "豆芽", 128: "铁砚",
    131: "长河落日", 153: "晚钟",
    # the shortest and the longest handle the sheet must fit
    3: "Q", 58: "Lumen_Drift.047",
}
# Words and well-known handles a made-up handle must not be.
HANDLE_BLACKLIST = {"keith", "his", "bro", "que", "dendi", "puppey", "loda", "akke", "fear",
                    "miracle", "sumail", "burning", "sylar", "mushi", "faker", "uzi", "zai",
                    "ana", "ceb", "aui", "ppd", "kuroky", "dread", "topson", "s4", "egm", "bulba"}
CHINESE_HANDLES = ["青柠", "柚子茶", "白露", "半夏", "蝉鸣", "纸船", "糖葫芦", "煎饼果子",
                   "飞鱼", "星火", "木鱼", "豆沙包", "苔藓", "竹蜻蜓", "风筝线", "橘子汽水",
                   "山楂", "雪糕", "枕头", "咸鱼翻身"]
CHINESE_HANDLE_ROWS = 24

PHRASES = {  # card -> its special-move phrase
    11: "回马枪",
    27: "残血极限反打",
    36: "一波带走全场",
    54: "野区鬼魅穿梭",
    55: "无限刷钱流",
    71: "四保一终极运营",
    72: "高地极限翻盘",
    76: "真眼骗术",
    80: "假撤退真包夹",
    82: "塔下三秒换血",
    85: "毫秒级躲技能",
    92: "闪现接控制一条龙",
    94: "偷塔专业户",
    101: "绝境守高地",
    102: "经济滚雪球",
    103: "全英雄池通吃",
    104: "兵线魔术师",
    109: "传说中的五杀之夜",
    112: "抢盾如探囊取物",
    114: "反向视野压制",
    115: "稳如老狗",
    116: "刀刀暴击的玄学",
    121: "自由人的即兴表演",
    124: "天价签约的神秘操作",
    125: "替补席上的呐喊",
    128: "开局就一人一刀从泉水杀穿到对面高地的封神之战",
    129: "老将的最后一次团战指挥",
    153: "复出首秀",
}

# What the report says after the minute and the side word, one sentence per
# signature row; card 11's row has three (first time after minute 30, first
# time before, every later time).
REPORTS = {
    11: ["Tavrik拖到后期才亮出招牌回马枪，假意回城却反身一枪挑翻了追兵！",
         "Tavrik早早亮出招牌回马枪，假装撤退后猛然回身，追兵应声倒地！",
         "Tavrik又是一记回马枪，对手明知是计还是追了上去，再次倒在枪下。"],
    27: ["Oxlen丝血不退，残血极限反打，硬生生把追来的两人留在了原地。"],
    36: ["Mirabo抓住对面站位失误，一波带走全场，团战瞬间结束。"],
    54: ["人称“野区幽灵”的Drusk在野区鬼魅般穿梭，对面打野整局没见过自己的野怪。"],
    55: ["Pelloq闷头刷钱二十分钟，装备成型后一人推平了一路高地。"],
    71: ["全队围绕Skarvi打出四保一终极运营，他的经济一路领先，对面无人能挡。"],
    72: ["Onvald在自家高地下连续两次极限操作，硬是把一场败局翻了过来。"],
    76: ["Brisko在河道放下一个真眼当诱饵，来排眼的对手全部掉进了埋伏。"],
    80: ["Yrrik带头佯装撤退，等对手追进野区时三面合围，一个不剩。"],
    82: ["Fenwe在塔下三秒之内完成换血，对手血量见底只能灰溜溜回家。"],
    85: ["Gorrum以毫秒级的反应躲开了对面全部控制技能，观众席一片惊呼。"],
    92: ["Vaskel闪现进场接上一整套控制，一条龙服务送走了对面核心。"],
    94: ["偷塔专业户Tillo_x趁双方团战悄悄绕后，一口气拆掉了两座防御塔。"],
    101: ["Quenry一人守住高地整整两分钟，等来了队友复活后的反击。"],
    102: ["Dovrel把经济优势像雪球一样越滚越大，对面的经济曲线被压得抬不起头。"],
    103: ["英雄池深不见底的Marzek掏出一手冷门英雄，打得对面完全摸不着头脑。"],
    104: ["“兵线魔术师”Nolvy把三路兵线带得恰到好处，对面疲于奔命。"],
    109: ["Ulgrin上演传说中的五杀之夜，一人横扫对面五名选手，全场起立鼓掌！"],
    112: ["Kappelo在对面眼皮底下抢走了复活盾，如探囊取物一般轻松。"],
    114: ["Sorwin把眼位插进了对面野区深处，反向视野压制让对手寸步难行。"],
    115: ["“老狗”Gastel被三人围攻依旧稳如泰山，技能一个没交就全身而退。"],
    116: ["Velmor刀刀暴击，玄学附体的他三刀就带走了对面一名满血英雄。"],
    121: ["自由人九拍来了一段即兴表演，随手几下就打乱了对面的节奏。"],
    124: ["身价天价的墨斗秀了一波神秘操作，至今没人看懂他想干什么。"],
    125: ["坐在替补席上的豆芽大声呐喊，队友们士气大振。"],
    128: ["传奇选手铁砚重现封神之战，一人一刀从泉水杀穿到对面高地，比赛提前宣告结束！"],
}

# Hero pools by position. Every name is ours.
HERO_POOLS = [
    ["烬羽弓手", "碎镜刺客", "铁穹枪骑", "沙漏旅人", "赤鳞猎手", "夜航船长", "银弦乐师",
     "裂潮剑客", "星砂行者", "琥珀傀儡师", "孤灯守夜人", "焰尾灵狐", "白鸦", "风铃刀客",
     "墨竹剑隐", "雷角战象", "镜湖舞者", "千机匠人", "苍狼骑手", "萤灯客", "断弦弩手",
     "冰棱追猎者", "青铜角斗士", "影纱舞姬", "铁砧锻者", "骨笛牧人", "逐日飞骑", "漆夜游魂",
     "琉金蜂后"],
    ["紫电术士", "星图占师", "雾隐书生", "焚卷者", "霁月琴师", "蜃楼幻师", "雷鸣鼓手",
     "寒砂女巫", "潮声祭司", "玄镜", "墨羽咒师", "灯芯魔偶", "苍穹观星者", "琉火炼师",
     "夜雨诗人", "碧潭蛟灵", "铜铃童子", "虹桥信使", "熔心魔像", "残卷守护者", "沉钟",
     "幽萤", "冰弦", "朔风吟游者", "九曲棋手"],
    ["岩甲犀", "断崖巨人", "铁棘野猪", "赤焰莽夫", "青铜守门人", "山魈", "磐石老兵",
     "裂谷屠龙者", "藤甲首领", "沼泽巨鳄", "狂沙铁卫", "锈铁战车", "雪原巨熊", "荒原斗士",
     "火山行者", "雷霆角鹿", "黑曜石像", "碎颅者", "钢鬃战狼", "蛮荒鼓王", "苔原古木",
     "断锚水手"],
    ["雾鸮", "夜枭斥候", "风筝客", "灵蝶", "追风猎犬", "鬼火提灯人", "竹影忍者", "纸鹤使",
     "缚魂者", "霜牙", "飞梭匠", "桃花妖", "地脉术者", "烟火师", "回声", "游方郎中", "铃语"],
    ["雨巫", "护林老人", "晨钟圣女", "暖阳修士", "泉眼守护", "药师", "灯塔看守", "白狐祭司",
     "暮雪僧", "麦田稻草人", "星语者", "牧云人"],
]
# Heroes of old versions: players still name them, no pool offers them.
RETIRED_HEROES = ["古井蛙王", "石榴仙", "铁面判官", "红泥巨偶", "夜莺信徒", "碎冰船",
                  "云顶隐士", "荒火使徒", "银杏老妪", "墨池龙", "无名剑冢", "灰烬蝴蝶",
                  "炭笔画师", "灯下黑猫", "旗手", "锡兵"]
NO_HERO = "无"

ITEMS = ["雾铃吊坠", "焰纹护腕", "琉璃短靴", "铁骨圆盾", "潮音骨笛", "星辉长杖", "赤金头环",
         "雁翎斗篷", "寒铁重锤", "翠玉指环", "蛇纹胸甲", "夜行面具", "雷纹战斧", "月牙弯刀",
         "疾羽箭囊", "秘银锁甲", "回春药囊", "安魂香炉", "烈阳徽章", "苍鹰护目", "蛮牛腰带",
         "灵泉水壶", "影纹匕首", "荆棘护肩", "流沙沙漏", "鸣雷号角", "青铜罗盘", "冰晶球",
         "火绒香囊", "柘木长弓", "镇魂铃", "百炼长剑", "飞云靴", "墨玉护符", "蜂鸣飞镖",
         "铁线手套", "骨雕项链", "裂甲长枪", "萤石灯笼", "止血绷带", "古旧地图"]

SKILL_MODIFIERS = [
    "霜铃", "烬羽", "沉砂", "苍藤", "琉火", "蜃影", "雾隼", "星屑", "裂帛", "寒漪", "赤霞",
    "碧磷", "玄霜", "紫雷", "金缕", "银烛", "铁蒺", "青萍", "白砂", "墨痕", "朱砂", "幽磷",
    "暮霭", "晨曦", "孤鸿", "断虹", "残月", "流岚", "落樱", "焚风", "冻土", "熔岩", "风蚀",
    "潮涌", "荒芜", "穹顶", "千叠", "万壑", "九曜", "三叠", "双生", "独角", "长夜", "短笛",
    "空谷", "骤雨", "惊蛰", "蔓生", "蛛网", "骨刺", "琥珀", "翡翠", "玛瑙", "水银", "硫磺",
    "石英", "铜锈", "锯齿", "飞梭", "镜面", "缚灵", "噬光", "折翼", "黄昏", "霓虹", "游丝",
    "烛影", "松涛", "鹤唳", "蝉蜕",
]
ACTIVE_CORES = ["斩", "刺", "阵", "咒", "箭", "舞", "步", "潮", "锁", "爆", "弹", "波", "幕",
                "牢", "突", "啸", "裂", "坠", "雨", "环", "钉", "刃", "拳", "鞭", "网", "印"]
ULTIMATE_CORES = ["降临", "领域", "狂潮", "崩塌", "天幕", "轮回", "绝唱", "归墟", "长歌", "终焉"]
PASSIVE_CORES = ["本能", "护体", "血脉", "灵息", "印记", "余韵", "甲胄", "守望", "天性", "残响"]
# Names too close to well-known skills of other games; never produced.
SKILL_BLACKLIST = {"回旋斩", "雷霆一击", "致命一击", "冲击波", "神灭斩", "龙破斩", "光击阵",
                   "回音击", "风暴之锤", "冰霜新星", "月神之箭", "审判", "黑洞", "超新星"}

# Passive slots per hero (1-based), as a multiset over the 105 heroes.
PASSIVE_PATTERNS = ([()] * 42 + [(2,)] * 4 + [(4,)] * 2 + [(1,)] * 1 + [(3,)] * 40 +
                    [(2, 3)] * 10 + [(3, 4)] * 4 + [(1, 3)] * 2)
# Numbers of heroes with 1, 2, 3 and 4 suited roles, by pool.
ROLE_SIZES = [(3, 17, 8, 1), (2, 15, 7, 1), (2, 13, 6, 1), (2, 10, 5, 0), (1, 7, 4, 0)]
# The role most heroes of a pool hold, and how many hold it.
ROLE_MAIN = [{"成为核心": 28}, {"成为核心": 20}, {"团战": 14}, {"团战": 11, "后手掩护": 11},
             {"保护核心": 9}]
SHARED_SKILLS = 6          # skill names that two heroes share
NON_POOL_RELATED_LISTS = 14  # xsArr/hpArr lists that name one hero no pool offers

# Best-hero lists: lengths besides the fixed rows, and the names players may list.
SCYX_EXTRA_LENGTHS = {6: 18, 7: 5, 8: 3}  # among cards 1..120, the rest five (103: eleven)
SCYX_UNUSED_POOL = 8                       # pool heroes no player lists

# ---------------------------------------------------------------------------


def cps(s):
    return len(s)  # Python strings count code points


def width(s):
    return sum(2 if ord(ch) > 0x2e80 else 1 for ch in s)


def has_cjk(s):
    return any("\u4e00" <= ch <= "\u9fff" for ch in s)


def cpp_str(s):
    out = []
    for ch in s:
        if ch in "\\\"":
            out.append("\\" + ch)
        elif ord(ch) < 0x20:
            raise ValueError(f"control character in {s!r}")
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def cpp_num(x):
    if float(x).is_integer():
        return str(int(x))
    return repr(float(x))


def position_of(card):
    # Teams list their players by position; the others have one of their own.
    if 1 <= card <= 120:
        return (card - 1) % 5 + 1
    return {121: 1, 122: 2, 123: 3, 124: 4, 125: 5, 126: 4, 127: 1, 128: 2, 129: 3, 130: 5,
            131: 1, 153: 4}[card]


LANE = {1: "ysl", 2: "zl", 3: "lsl", 4: "gank", 5: "tdhz"}


def make_attrs(rng, pzz, bounds, centre):
    """30 attributes whose sum / 30 truncates to pzz, each inside its bounds.
    bounds[i] = (lo, hi); centre[i] the value to scatter around."""
    vals = []
    for i in range(30):
        lo, hi = bounds[i]
        v = round(rng.gauss(centre[i], 6))
        vals.append(min(hi, max(lo, v)))
    target = 30 * pzz + rng.randint(0, 29)
    guard = 0
    while sum(vals) != target:
        guard += 1
        assert guard < 100000, "attributes cannot reach their sum"
        i = rng.randrange(30)
        lo, hi = bounds[i]
        if sum(vals) < target and vals[i] < hi:
            vals[i] += 1
        elif sum(vals) > target and vals[i] > lo:
            vals[i] -= 1
    return vals


def attr_profile(pzz, pos):
    centre = [float(pzz)] * 30
    for p in range(1, 6):
        centre[A[f"wz{p}"]] += 8 if p == pos else -4
    centre[A[LANE[pos]]] += 7
    return centre


def latin_handle(rng):
    onsets = ["b", "d", "f", "g", "k", "l", "m", "n", "p", "r", "s", "t", "v", "z", "br", "dr",
              "gl", "kr", "pl", "tr", "vr", "sk", "qu", "x", "h", "j"]
    vowels = ["a", "e", "i", "o", "u", "ai", "ei", "ou", "y", "ae"]
    codas = ["", "", "", "n", "r", "l", "x", "s", "k", "m", "th"]
    while True:
        name = "".join(rng.choice(onsets) + rng.choice(vowels) + rng.choice(codas)
                       for _ in range(rng.choice([1, 2, 2, 2, 3])))
        if 3 <= len(name) <= 9:
            break
    style = rng.random()
    if style < 0.7:
        name = name.capitalize()
    elif style < 0.8 and len(name) <= 5:
        name = name.upper()
    deco = rng.random()
    if deco < 0.15:
        name += str(rng.randint(1, 99))
    elif deco < 0.22:
        name += rng.choice(["_", ".", "-", "~"]) + rng.choice(["x", "z", "Q", "7", "88", "Jr"])
    elif deco < 0.26:
        name = rng.choice(["i", "x", "Mr.", "Lil"]) + name.capitalize()
    return name


def build_roster(rng, pools):
    rows = {}
    # Teams -------------------------------------------------------------
    for t, (zd, (plo, phi), (flo, fhi), nats) in enumerate(TEAMS):
        cards = list(range(5 * t + 1, 5 * t + 6))
        pz = [plo, phi] + [rng.randint(plo, phi) for _ in range(3)]
        rng.shuffle(pz)
        choices = [v for v in FAN_VALUES if flo <= v <= fhi]
        fans = [flo, fhi] + [rng.choice(choices) for _ in range(3)]
        if zd in FAN_FORCED:
            fans[2] = FAN_FORCED[zd]
        rng.shuffle(fans)
        money = list(MONEY[t])
        pinned = {c: MONEY_PINNED[c] for c in cards if c in MONEY_PINNED}
        for pair in pinned.values():
            money.remove(pair)
        rng.shuffle(money)
        nat = list(nats)
        rng.shuffle(nat)
        for i, card in enumerate(cards):
            fee, wage = pinned[card] if card in pinned else money.pop()
            rows[card] = dict(IDa=card, zd=zd, gj=nat[i], pzz=pz[i], yux=wage, zhf=fee,
                              fssl=fans[i])
    for card, (zd, gj, pzz, wage, fee, fans, _n) in SPECIAL.items():
        rows[card] = dict(IDa=card, zd=zd, gj=gj, pzz=pzz, yux=wage, zhf=fee, fssl=fans)

    # Attributes ----------------------------------------------------------
    for card in STORED:
        r = rows[card]
        pos = position_of(card)
        centre = attr_profile(r["pzz"], pos)
        if card in (128, 131):
            high_n, high_lo = (16, 100) if card == 128 else (22, 101)
            high = set(rng.sample(range(30), high_n))
            bounds = [(high_lo, 135) if i in high else (20, 99) for i in range(30)]
            centre = [120.0 if i in high else 86.0 for i in range(30)]
        elif 126 <= card <= 131:
            bounds = [(20, 99)] * 30
        else:
            bounds = [(1, 99)] * 30
        r["attrs"] = make_attrs(rng, r["pzz"], bounds, centre)

    # Special moves --------------------------------------------------------
    for word, (_const, cards) in GENERIC.items():
        for card in cards:
            if card in rows:
                rows[card]["dazhao"] = ("generic", word)
    for card in PHRASES:
        rows[card]["dazhao"] = ("phrase", card)

    # Handles ---------------------------------------------------------------
    used = set()
    for card, h in NAMED_HANDLES.items():
        rows[card]["namea"] = h
        used.add(h)
    named_cjk = sum(1 for h in NAMED_HANDLES.values() if has_cjk(h))
    china_rows = [c for c in range(1, 121)
                  if rows[c]["gj"] == "China" and c not in NAMED_HANDLES]
    cjk_rows = rng.sample(china_rows, CHINESE_HANDLE_ROWS - named_cjk)
    cjk_names = rng.sample(CHINESE_HANDLES, len(cjk_rows))
    for card, h in zip(cjk_rows, cjk_names):
        rows[card]["namea"] = h
        used.add(h)
    def fresh_handle():
        taken = {u.lower() for u in used} | HANDLE_BLACKLIST
        while True:
            h = latin_handle(rng)
            if 2 <= len(h) <= 14 and h.lower() not in taken:
                used.add(h)
                return h

    for card in STORED:
        if "namea" not in rows[card]:
            rows[card]["namea"] = fresh_handle()
    handle156 = fresh_handle()

    # Best heroes -------------------------------------------------------------
    lengths = {card: 5 for card in range(1, 121)}
    lengths[103] = 11
    free = [c for c in range(1, 121) if c != 103]
    for n, count in SCYX_EXTRA_LENGTHS.items():
        for card in rng.sample([c for c in free if lengths[c] == 5], count):
            lengths[card] = n
    for card, spec in SPECIAL.items():
        lengths[card] = spec[6]

    all_pool = [h for p in pools for h in p]
    unused = set(rng.sample(all_pool, SCYX_UNUSED_POOL))
    allowed = [[h for h in p if h not in unused] for p in pools]
    lists = {card: [] for card in STORED}
    lists[124] = [NO_HERO]
    lists[125] = [NO_HERO]
    open_cards = [c for c in STORED if c not in (124, 125)]

    def room(card):
        return lengths[card] - len(lists[card])

    # every allowed pool hero once, by a player of its position when one has room
    for p, names in enumerate(allowed):
        for h in names:
            same_pos = [c for c in open_cards if position_of(c) == p + 1 and room(c) > 0
                        and h not in lists[c]]
            anyone = [c for c in open_cards if room(c) > 0 and h not in lists[c]]
            lists[rng.choice(same_pos or anyone)].append(h)
    # every old hero once, never on the one-hero lists
    for h in RETIRED_HEROES:
        lists[rng.choice([c for c in open_cards if room(c) > 0 and lengths[c] > 1])].append(h)
    for card in open_cards:
        pos = position_of(card)
        while room(card) > 0:
            source = allowed[pos - 1] if rng.random() < 0.8 else rng.choice(allowed)
            h = rng.choice(source)
            if h not in lists[card]:
                lists[card].append(h)
    for card in STORED:
        rng.shuffle(lists[card])
        rows[card]["scyx"] = lists[card]

    return rows, handle156


def derived_rows(rows, handle156):
    """All 137 rows, the substitutes derived as the game derives them."""
    full = dict(rows)
    for card, src in SUBSTITUTES.items():
        full[card] = dict(rows[src], IDa=card)
    full[156] = dict(rows[130], IDa=156, namea=handle156)
    return full


def build_heroes(rng, pools):
    names = [h for p in pools for h in p]
    pool_of = {h: i for i, p in enumerate(pools) for h in p}
    heroes = {h: {} for h in names}

    # Stats: every pool range reached at both ends
    for p, pool in enumerate(pools):
        for k, field in enumerate(["sm", "sh", "xdl"]):
            lo, hi = POOL_STATS[p][k]
            vals = [rng.randint(lo, hi) for _ in pool]
            a, b = rng.sample(range(len(pool)), 2)
            vals[a], vals[b] = lo, hi
            for h, v in zip(pool, vals):
                heroes[h][field] = v

    # Passive flags
    patterns = list(PASSIVE_PATTERNS)
    rng.shuffle(patterns)
    for h, pat in zip(names, patterns):
        heroes[h]["jnbd"] = [1 if s in pat else 0 for s in range(1, 5)]

    # Skills
    taken = set()

    def fresh(cores):
        while True:
            n = rng.choice(SKILL_MODIFIERS) + rng.choice(cores)
            if n not in taken and n not in SKILL_BLACKLIST and n not in names:
                taken.add(n)
                return n

    for h in names:
        skills = []
        for slot, flag in enumerate(heroes[h]["jnbd"]):
            if flag:
                skills.append(fresh(PASSIVE_CORES))
            elif slot == 3:
                skills.append(fresh(ULTIMATE_CORES))
            else:
                skills.append(fresh(ACTIVE_CORES))
        heroes[h]["jn"] = skills
    # a few skills two heroes share (active ones, in an active slot of both)
    order = list(names)
    rng.shuffle(order)
    sources, targets = order[:SHARED_SKILLS], order[SHARED_SKILLS:2 * SHARED_SKILLS]
    for src, dst in zip(sources, targets):
        s_slot = next(i for i in range(3) if heroes[src]["jnbd"][i] == 0)
        d_slot = next(i for i in range(3) if heroes[dst]["jnbd"][i] == 0)
        heroes[dst]["jn"][d_slot] = heroes[src]["jn"][s_slot]

    # Items: all 41 in use
    items = list(ITEMS)
    rng.shuffle(items)
    for i, h in enumerate(names):
        kit = [items[i]] if i < len(items) else []
        while len(kit) < 5:
            it = rng.choice(ITEMS)
            if it not in kit:
                kit.append(it)
        rng.shuffle(kit)
        heroes[h]["zb"] = kit

    # Roles
    for p, pool in enumerate(pools):
        for attempt in range(10000):
            sizes = []
            for n, count in zip((1, 2, 3, 4), ROLE_SIZES[p]):
                sizes += [n] * count
            rng.shuffle(sizes)
            allowed = [r for r in ROLES if not (p < 2 and r == "保护核心")]
            roles = [[] for _ in pool]
            ok = True
            for main, count in ROLE_MAIN[p].items():
                can = [i for i in range(len(pool)) if len(roles[i]) < sizes[i]]
                if len(can) < count:
                    ok = False
                    break
                for i in rng.sample(can, count):
                    roles[i].append(main)
            if not ok:
                continue
            others = [r for r in allowed if r not in ROLE_MAIN[p]]
            for i in range(len(pool)):
                extra = [r for r in others if r not in roles[i]]
                need = sizes[i] - len(roles[i])
                if need > len(extra):
                    ok = False
                    break
                roles[i] += rng.sample(extra, need)
            if not ok:
                continue
            counts = Counter(r for rs in roles for r in rs)
            top = min(ROLE_MAIN[p].values())
            if any(counts[r] >= top for r in others):
                continue
            for h, rs in zip(pool, roles):
                heroes[h]["zs"] = sorted(rs, key=ROLES.index)
            break
        else:
            raise AssertionError(f"no role layout for pool {p + 1}")

    # Related heroes and counters: pool names, a few old heroes
    for h in names:
        p = pool_of[h]
        mates = [x for x in pools[p] if x != h]
        others = [x for x in names if x != h and pool_of[x] != p]
        xs = rng.sample(mates, 2) + rng.sample(others, 2)
        hp = rng.sample([x for x in others if x not in xs], 4)
        rng.shuffle(xs)
        heroes[h]["xs"], heroes[h]["hp"] = xs, hp
    lists = [(h, key) for h in names for key in ("xs", "hp")]
    for h, key in rng.sample(lists, NON_POOL_RELATED_LISTS):
        heroes[h][key][rng.randrange(4)] = rng.choice(RETIRED_HEROES)
    return heroes


# ---------------------------------------------------------------------------
# Checks


def check_roster(rows, handle156, pools):
    full = derived_rows(rows, handle156)
    keys = sorted(full)
    assert keys == list(range(1, 132)) + list(range(151, 157)), keys
    for c in keys:
        r = full[c]
        assert r["IDa"] == c
        pzz = sum(r["attrs"]) // 30
        r["pzz_calc"] = pzz
        assert pzz == r["pzz"], (c, pzz, r["pzz"])
    # Blocks and teams
    for t, (zd, (plo, phi), (flo, fhi), nats) in enumerate(TEAMS):
        block = [full[c] for c in range(5 * t + 1, 5 * t + 6)]
        assert all(r["zd"] == zd for r in block)
        for field, (lo, hi) in (("pzz_calc", (plo, phi)), ("zhf", FEE_RANGE[t]),
                                ("yux", WAGE_RANGE[t]), ("fssl", (flo, fhi))):
            vals = [r[field] for r in block]
            assert (min(vals), max(vals)) == (lo, hi), (zd, field, vals)
        assert sorted(r["gj"] for r in block) == sorted(nats), zd
    for c in range(121, 126):
        assert full[c]["zd"] == "无"
    for c in list(range(126, 132)) + list(range(151, 157)):
        assert full[c]["zd"] == "退役"
    for c, (zd, gj, pzz, wage, fee, fans, n) in SPECIAL.items():
        r = full[c]
        assert (r["zd"], r["gj"], r["pzz_calc"], r["yux"], r["zhf"], r["fssl"],
                len(r["scyx"])) == (zd, gj, pzz, wage, fee, fans, n), c
    for c, src in SUBSTITUTES.items():
        assert {k: v for k, v in full[c].items() if k != "IDa"} == \
               {k: v for k, v in full[src].items() if k != "IDa"}
    assert {k: v for k, v in full[156].items() if k not in ("IDa", "namea")} == \
           {k: v for k, v in full[130].items() if k not in ("IDa", "namea")}
    # Handles
    distinct = [full[c]["namea"] for c in list(range(1, 132)) + [153, 156]]
    assert len(set(distinct)) == 133
    assert all(1 <= cps(full[c]["namea"]) <= 15 for c in keys)
    assert min(cps(h) for h in distinct) == 1 and max(cps(h) for h in distinct) == 15
    assert sum(1 for c in keys if has_cjk(full[c]["namea"])) == 24
    for c in keys:
        h = full[c]["namea"]
        if not has_cjk(h):
            assert all(0x21 <= ord(ch) < 0x7f for ch in h), h
    # Attributes
    for c in keys:
        a = full[c]["attrs"]
        if 126 <= c <= 131:
            assert all(20 <= v <= 135 for v in a), c
            if c not in (128, 131):
                assert max(a) <= 99, c
        else:
            assert all(1 <= v <= 99 for v in a), c
    assert sum(v >= 100 for v in full[128]["attrs"]) == 16
    assert sum(v > 100 for v in full[131]["attrs"]) == 22
    assert sum(v > 99 for v in full[131]["attrs"]) == 22
    over99 = [c for c in keys if full[c]["pzz_calc"] > 99]
    assert over99 == [128, 131]
    # Money
    first = [full[c] for c in range(1, 121)]
    assert min(r["yux"] for r in first) == 0.3 and max(r["yux"] for r in first) == 50
    assert [r["IDa"] for r in first if r["yux"] == 50] == [109]
    assert min(r["zhf"] for r in first) == 1 and max(r["zhf"] for r in first) == 500
    assert [r["IDa"] for r in first if r["zhf"] == 500] == [47]
    assert sum(1 for r in first if r["zhf"] < 25 and r["yux"] < 5) == 88
    assert sum(1 for r in first if r["zhf"] == 25) == 4
    assert sum(1 for r in first if r["yux"] == 5) == 9
    for c in keys:
        for f in ("yux", "zhf"):
            assert round(full[c][f] * 10) == full[c][f] * 10, (c, f)
        if c <= 130:
            assert full[c]["zhf"] <= 5000 and full[c]["yux"] <= 3500
    assert min(r["pzz_calc"] for r in first) == 63 and max(r["pzz_calc"] for r in first) == 91
    # Fans
    fans = {full[c]["fssl"] for c in keys}
    assert len(fans) == 25 and min(fans) == 100 and max(fans) == 250000
    assert all(v % 100 == 0 for v in fans)
    # Nationalities
    assert Counter(full[c]["gj"] for c in keys) == Counter(NATIONALITY_COUNTS)
    # Best heroes
    pool_names = {h for p in pools for h in p}
    assert Counter(len(full[c]["scyx"]) for c in keys) == \
        Counter({5: 96, 6: 24, 7: 8, 8: 3, 11: 2, 1: 4})
    assert [c for c in keys if len(full[c]["scyx"]) == 11] == [103, 131]
    assert [c for c in keys if len(full[c]["scyx"]) == 1] == [121, 122, 124, 125]
    assert full[124]["scyx"] == [NO_HERO] and full[125]["scyx"] == [NO_HERO]
    for c in keys:
        assert len(set(full[c]["scyx"])) == len(full[c]["scyx"]), c
    names = {h for c in keys for h in full[c]["scyx"]}
    assert len(names) == 114
    assert len(names & pool_names) == 97 and len(names - pool_names) == 17
    assert NO_HERO in names
    # Special moves
    held = Counter()
    for c in keys:
        kind, v = full[c]["dazhao"]
        held[(kind, v if kind == "generic" else PHRASES[v])] += 1
    for word, (_const, cards) in GENERIC.items():
        assert sorted(c for c in keys if full[c]["dazhao"] == ("generic", word)) == \
            sorted(cards), word
    phrase_cards = sorted(c for c in keys if full[c]["dazhao"][0] == "phrase")
    assert phrase_cards == sorted(SIGNATURE_CARDS + NO_ROW_PHRASE_CARDS + [154])
    assert len(held) == 38
    assert len(set(PHRASES.values())) == 28
    assert all(3 <= cps(p) <= 22 for p in PHRASES.values())
    assert min(map(cps, PHRASES.values())) == 3 and max(map(cps, PHRASES.values())) == 22
    assert not set(PHRASES.values()) & set(GENERIC)
    assert sorted(REPORTS) == sorted(SIGNATURE_CARDS)
    assert len(REPORTS[11]) == 3 and all(len(REPORTS[c]) == 1 for c in REPORTS if c != 11)
    for c, sentences in REPORTS.items():
        for s in sentences:
            assert full[c]["namea"] in s, (c, s)
            assert not s.startswith(("我方", "敌方"))


def check_heroes(heroes, pools):
    names = [h for p in pools for h in p]
    assert [len(p) for p in pools] == POOL_SIZES
    assert len(set(names)) == 105 and set(heroes) == set(names)
    assert not set(names) & set(RETIRED_HEROES) and NO_HERO not in names
    for p, pool in enumerate(pools):
        for k, field in enumerate(["sm", "sh", "xdl"]):
            vals = [heroes[h][field] for h in pool]
            assert (min(vals), max(vals)) == POOL_STATS[p][k], (p, field)
    skills = [s for h in names for s in heroes[h]["jn"]]
    assert len(skills) == 420 and len(set(skills)) == 414
    flag_of = {}
    for h in names:
        assert len(set(heroes[h]["jn"])) == 4
        for s, f in zip(heroes[h]["jn"], heroes[h]["jnbd"]):
            assert flag_of.setdefault(s, f) == f, s
        assert 0 in heroes[h]["jnbd"], h
    assert sum(1 for h in names if 1 not in heroes[h]["jnbd"]) == 42
    assert [sum(heroes[h]["jnbd"][i] for h in names) for i in range(4)] == [3, 14, 56, 6]
    items = [it for h in names for it in heroes[h]["zb"]]
    assert set(items) == set(ITEMS) and len(ITEMS) == 41 == len(set(ITEMS))
    assert all(len(set(heroes[h]["zb"])) == 5 for h in names)
    assert Counter(len(heroes[h]["zs"]) for h in names) == Counter({1: 10, 2: 62, 3: 30, 4: 3})
    for p, pool in enumerate(pools):
        counts = Counter(r for h in pool for r in heroes[h]["zs"])
        for main, n in ROLE_MAIN[p].items():
            assert counts[main] == n, (p, main, counts)
        assert max(counts.values()) == min(ROLE_MAIN[p].values())
        assert sum(1 for v in counts.values() if v == max(counts.values())) == len(ROLE_MAIN[p])
        if p < 2:
            assert counts["保护核心"] == 0
        for h in pool:
            assert len(set(heroes[h]["zs"])) == len(heroes[h]["zs"])
            assert set(heroes[h]["zs"]) <= set(ROLES)
    pool_set = set(names)
    foreign = 0
    for h in names:
        for key in ("xs", "hp"):
            lst = heroes[h][key]
            assert len(lst) == 4 and len(set(lst)) == 4 and h not in lst
            assert all(x in pool_set or x in RETIRED_HEROES for x in lst)
            foreign += sum(1 for x in lst if x not in pool_set)
    assert 0 < foreign < 84
    everything = names + skills + ITEMS + RETIRED_HEROES
    for s in everything:
        assert 2 <= cps(s) <= 6 and has_cjk(s), s


# ---------------------------------------------------------------------------
# Output

def dazhao_expr(value):
    kind, v = value
    if kind == "generic":
        return "moves::" + GENERIC[v][0]
    src = 129 if v == 154 else v
    return f"moves::kPhraseCard{src}"


def emit_roster(rows, handle156):
    out = ["// Roster rows 1..131 and 153, and the handle of 156 (generated).\n",
           "// clang-format off\n",
           '#include "data/roster_data.h"\n',
           '#include "data/special_moves.h"\n\n',
           "namespace wexo::rosterdata {\n\n",
           "// IDa, namea, zd, gj, gank..yex, yux, scyx, zhf, fssl, dazhao\n",
           "const std::array<RosterRow, kStoredRowCount> kStoredRows = {{\n"]
    zd_expr = {zd: f"kTeams[{t}].zd" for t, (zd, *_rest) in enumerate(TEAMS)}
    zd_expr["无"] = "kNoTeam"
    zd_expr["退役"] = "kRetired"
    for c in STORED:
        r = rows[c]
        attrs = ", ".join(str(v) for v in r["attrs"][:15]) + ",\n      " + \
            ", ".join(str(v) for v in r["attrs"][15:])
        heroes = ", ".join(cpp_str(h) for h in r["scyx"])
        out.append(f"    {{{c}, {cpp_str(r['namea'])}, {zd_expr[r['zd']]}, {cpp_str(r['gj'])},\n"
                   f"     {{{attrs}}},\n"
                   f"     {cpp_num(r['yux'])}, {{{heroes}}},\n"
                   f"     {cpp_num(r['zhf'])}, {r['fssl']}, {dazhao_expr(r['dazhao'])}}},\n")
    out.append("}};\n\n")
    out.append(f"const std::string_view kHandle156 = {cpp_str(handle156)};\n\n")
    out.append("}  // namespace wexo::rosterdata\n")
    return "".join(out)


def emit_heroes(heroes, pools):
    names = [h for p in pools for h in p]
    out = ["// The hero table in pool order (generated).\n",
           "// clang-format off\n",
           '#include "data/hero_data.h"\n\n',
           "namespace wexo::herodata {\n\n",
           "constexpr std::array<std::string_view, kHeroCount> kHeroNames = {{\n"]
    start = 0
    for p, pool in enumerate(pools):
        out.append(f"    // position {p + 1}\n")
        line = "   "
        for h in pool:
            piece = f" {cpp_str(h)},"
            if width(line) + width(piece) > 98:
                out.append(line + "\n")
                line = "   "
            line += piece
        out.append(line + "\n")
        start += len(pool)
    out.append("}};\n\n")
    out.append("// name, sm, sh, xdl, jnArr, jnbdArr, zbArr, zsArr, xsArr, hpArr\n")
    out.append("const std::array<HeroEntry, kHeroCount> kHeroTable = {{\n")

    def strs(lst):
        return "{" + ", ".join(cpp_str(x) for x in lst) + "}"

    for i, h in enumerate(names):
        e = heroes[h]
        roles = "{" + ", ".join(f"kRoleWords[{ROLES.index(r)}]" for r in e["zs"]) + "}"
        flags = "{" + ", ".join(str(f) for f in e["jnbd"]) + "}"
        out.append(f"    {{kHeroNames[{i}], {e['sm']}, {e['sh']}, {e['xdl']},\n"
                   f"     {strs(e['jn'])}, {flags},\n"
                   f"     {strs(e['zb'])},\n"
                   f"     {roles},\n"
                   f"     {strs(e['xs'])}, {strs(e['hp'])}}},\n")
    out.append("}};\n\n}  // namespace wexo::herodata\n")
    return "".join(out)


def emit_phrases():
    out = ["// Signature moves: the roster's phrases and the report's sentences (generated).\n",
           "// Written by tools/gen_content.py from its content tables; edit those, not this file.\n",
           "#pragma once\n\n#include <array>\n#include <string_view>\n\n// clang-format off\n"
           "namespace wexo::moves {\n\n",
           "// The phrase a player's row holds, named by the card that holds it.\n"]
    for c in sorted(PHRASES):
        note = " (also card 154)" if c == 129 else ""
        out.append(f"inline constexpr std::string_view kPhraseCard{c} = {cpp_str(PHRASES[c])};"
                   f"{'  //' + note if note else ''}\n")
    out.append("\n// What the report says after the minute and the side word.\n")
    for c in sorted(REPORTS):
        if c == 11:
            for suffix, s in zip(("Late", "Early", "Again"), REPORTS[c]):
                out.append(f"inline constexpr std::string_view kReportCard11{suffix} =\n"
                           f"    {cpp_str(s)};\n")
        else:
            out.append(f"inline constexpr std::string_view kReportCard{c} =\n"
                       f"    {cpp_str(REPORTS[c][0])};\n")
    out.append("\n// Every phrase, by card.\n")
    out.append(f"inline constexpr std::array<std::string_view, {len(PHRASES)}> kPhrases = {{\n")
    for c in sorted(PHRASES):
        out.append(f"    kPhraseCard{c},\n")
    out.append("};\n\n}  // namespace wexo::moves\n")
    return "".join(out)


def main():
    rng = random.Random(SEED)
    pools = HERO_POOLS
    heroes = build_heroes(rng, pools)
    check_heroes(heroes, pools)
    rows, handle156 = build_roster(rng, pools)
    check_roster(rows, handle156, pools)
    files = {
        ROOT / "data" / "roster_data.cpp": emit_roster(rows, handle156),
        ROOT / "data" / "hero_data.cpp": emit_heroes(heroes, pools),
        ROOT / "data" / "move_phrases.h": emit_phrases(),
    }
    if "--check" in sys.argv[1:]:
        stale = [p for p, text in files.items() if not p.exists() or p.read_text() != text]
        for p in stale:
            print(f"out of date: {p.relative_to(ROOT)}", file=sys.stderr)
        return 1 if stale else 0
    for p, text in files.items():
        p.write_text(text)
        print(f"wrote {p.relative_to(ROOT)}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
