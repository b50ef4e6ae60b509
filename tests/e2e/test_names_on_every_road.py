"""A version's name on each road that gives one: install, which ends in the same run as the wizard, rename, import and
the window's two commands, which check it alike, on both hosts. Each table is one rule; each of its cases runs on every
road."""

import json
import unicodedata

import pytest

from harness import Desktop
from harness.desktop import CommandFailed
from harness.recorded import install, record

INVALID = {"en": "Invalid version name: ", "cn": "无效的版本名称："}
# No framework comes from here, so an installation whose names pass fails at its first fetch.
OFFLINE = "http://127.0.0.1:9"


def refusal(text, locale):
    """What follows "Invalid version name: " on its line, or None where nothing was refused."""
    _, found, rest = text.partition(INVALID[locale])
    return rest.partition("\n")[0] if found else None


def installation_arguments(run):
    return ["-t", "qev10", "-n", "true", f"--orvik-versions={','.join(run)}", "--orvik-mirror", OFFLINE]


def by_install(user, run, locale):
    return refusal(user.qob("-l", locale, "install", *installation_arguments(run)).stderr, locale)


def by_rename(user, run, locale):
    [name] = run
    renamed = user.qob("-l", locale, "rename", "id0", "--", name)
    if renamed.code == 0:
        listed = user.qob("list").check().stdout
        # Stored composed, as every road stores a name.
        assert unicodedata.normalize("NFC", name) in listed, listed
        return None
    return refusal(renamed.stderr, locale)


def by_import(user, run, locale):
    (user.work / "tool_set.json").write_text(
        json.dumps([record(user, 100 + number, name) for number, name in enumerate(run)])
    )
    return refusal(user.qob("-l", locale, "import", "tool_set.json").stderr, locale)


def by_window_versions(user, run, locale):
    with Desktop(user) as desktop:
        desktop.invoke("set_locale", locale=locale)
        try:
            desktop.invoke("set_versions", versions=run)
        except CommandFailed as failure:
            return refusal(str(failure), locale)
    return None


def by_window_rename(user, run, locale):
    [name] = run
    with Desktop(user) as desktop:
        desktop.invoke("set_locale", locale=locale)
        if desktop.invoke("rename_installation", id="id0", newName=name):
            return None
        desktop.wait_for_record(INVALID[locale])
        return refusal(desktop.records(), locale)


ROADS = {
    "install": by_install,
    "rename": by_rename,
    "import": by_import,
    "window versions": by_window_versions,
    "window rename": by_window_rename,
}
# The roads that give more than one name in a run.
RUNS = ["install", "import", "window versions"]


def check(user, road, name, reason, installed=(), earlier=(), locale="en"):
    """That the road refuses the name beside the installed versions and those earlier in its run, for the reason, or
    takes it where the reason is None. The first installed version is "old", which a rename renames."""
    install(user, "old", *installed)
    said = ROADS[road](user, [*earlier, name], locale)
    if reason is None:
        assert said is None, said
    else:
        assert said is not None and reason in said, said


# Names that a code page turns into the same text beyond ASCII, which only Windows refuses: each, the installed one
# beside it, the first code page that reads them alike, and how it reads both.
CODE_PAGE_TWINS = [
    ("β1", "ß1", 1250, "ß1"),
    ("Đ1", "Ð1", 1252, "Ð1"),
    ("ヴ1", "ゔ1", 932, "ヴ1"),
    ("ᄀ1", "ㄱ1", 949, "ㄱ1"),
    ("ﭖ1", "پ1", 1256, "پ1"),
    ("㊀1", "一1", 936, "一1"),
]


@pytest.mark.parametrize("road", ROADS)
@pytest.mark.parametrize("name, other, code_page, form", CODE_PAGE_TWINS, ids=[case[0] for case in CODE_PAGE_TWINS])
def test_windows_refuses_a_name_that_a_code_page_reads_as_an_installed_one(
    any_user, road, name, other, code_page, form
):
    reason = f'a program in code page {code_page} would not tell it from that of the installed {other}: it reads both as "{form}"'
    check(any_user, road, name, reason if any_user.is_windows else None, installed=[other])


@pytest.mark.parametrize("road", RUNS)
def test_windows_refuses_a_name_that_a_code_page_reads_as_an_earlier_one_of_the_run(any_user, road):
    reason = 'a program in code page 1250 would not tell it from ß1 of the same run: it reads both as "ß1"'
    check(any_user, road, "β1", reason if any_user.is_windows else None, earlier=["ß1"])


def tagged(code):
    """A black flag with the tags of the code and the tag that ends them."""
    return "🏴" + "".join(chr(0xE0000 + ord(letter)) for letter in code) + "\U000E007F"


INVISIBLE = "it is invisible and "
JOINER = INVISIBLE + "changes nothing but how the letters or emoji beside it join"
SELECTOR = INVISIBLE + "only picks a form of the character before it, so it may stand only after a character with which"
TAG = INVISIBLE + "belongs only to the tags of an emoji flag, so it may stand only in the flags of England, Scotland"
KEEPER = INVISIBLE + "only keeps marks apart, so it may stand only between two marks that composing would otherwise"
# Each name, the installed ones beside it, and why it is refused, or None where it passes. Those that are refused show
# as another name, often as one beside them.
UNSEEN = [
    # Malayalam's older spelling of its chillu letters, and an Arabic letter in the form that joins what follows it.
    ("അവന്\u200d", [], None),
    ("ب\u200d", [], None),
    # Bengali's ya-phala after ra, and a joiner before a virama nowhere else.
    ("র\u200d্যাব", [], None),
    ("র\u200d্যাংকিং", [], None),
    ("ক\u200d্য", [], JOINER),
    # The flags of Scotland, Wales and England, and others that show as a black flag.
    *((tagged(code), [], None) for code in ("gbsct", "gbwls", "gbeng")),
    (tagged("zz"), [], TAG),
    (tagged("usca"), [], TAG),
    ("🏴\U000E0067\U000E0062", [], TAG),
    # Emoji that Unicode lists as joined, and others that show side by side.
    ("👨\u200d👩\u200d👧", [], None),
    ("🏳\ufe0f\u200d🌈", [], None),
    ("😀\u200d😀", ["😀😀"], JOINER),
    ("\u200dب", [], JOINER),
    # Selectors after a base with which Unicode lists them, and elsewhere.
    ("❤\ufe0f", [], None),
    ("❤\ufe0f1", [], None),
    ("1\ufe0f\u20e3", [], None),
    ("不\ufe00", [], None),
    ("葛\U000E0100", [], None),
    ("a\ufe001", ["a1"], SELECTOR),
    ("a\ufe0d1", ["a1"], SELECTOR),
    ("rel\ufe00", ["rel"], SELECTOR),
    ("a\ufe0e", [], SELECTOR),
    ("a\U000E0101", [], SELECTOR),
    ("\ufe0f", [], SELECTOR),
    ("\ufe0fa", [], SELECTOR),
    # U+034F between marks that composing would swap, as between two vowels of Hebrew, and elsewhere.
    ("\u05d1\u05b8\u034f\u05b7", [], None),
    ("o\u0308\u034f\u0323", [], None),
    ("o\u0323\u034f\u0308", [], KEEPER),
    ("a\u034f\u0301", ["\u00e1"], KEEPER),
    ("a\u034fb", [], KEEPER),
    ("\u3164", [], "it is a filler, which shows nothing"),
    ("a\u115f", [], "it is a filler, which shows nothing"),
    ("\u2800", [], "it is a blank pattern, which shows nothing"),
    ("\u0301a", [], "it is a mark with nothing before it to stand on"),
]


@pytest.mark.parametrize("road", ROADS)
@pytest.mark.parametrize("name, installed, reason", UNSEEN, ids=[ascii(case[0]) for case in UNSEEN])
def test_what_shows_nothing_of_its_own_stands_only_in_the_sequence_that_it_changes(
    any_user, road, name, installed, reason
):
    check(any_user, road, name, reason, installed=installed)


@pytest.mark.parametrize("road", ROADS)
@pytest.mark.parametrize("stored", ["e\u03011", "E\u03011"], ids=["same", "case"])
def test_windows_compares_an_installed_name_composed(any_user, road, stored):
    reason = (
        f"that of the installed {stored} has this name too, stored with its characters in another form"
        if stored.startswith("e")
        else f"Windows would not tell it from that of the installed {stored}, which differs only in case"
    )
    check(any_user, road, "\u00e91", reason if any_user.is_windows else None, installed=[stored])


# Each name, the installed ones beside it, what the refusal says in Chinese, and whether Linux refuses it too.
IN_CHINESE = [
    ("a" * 201, [], "201 字节太长", True),
    ("-x", [], '命令会把以 "-" 开头的名称当作选项', True),
    ("a//b", [], '以 "/" 分隔的部分不能为空', True),
    ("\u3164", [], "它是填充字符", True),
    ("CON", [], '"CON" 是 Windows 上的设备名称', False),
    ("v1.", [], 'Windows 会丢掉 "v1." 末尾的 "." 或 " "', False),
    ("ＣＯＮ", [], '；使用代码页 874 的程序会把名称读作 "CON"', False),
    ("FOO", ["Foo"], "Windows 无法把它与已安装的 Foo区分开，两者只有大小写不同", False),
    ("ｖ１", ["v1"], '使用代码页 874 的程序无法把它与已安装的 v1区分开：两者都读作 "v1"', False),
    ("a\ufe001", ["a1"], "只能位于 Unicode 为它列出的字符之后", True),
    (tagged("zz"), [], "只能位于英格兰、苏格兰和威尔士的旗帜中", True),
    ("a\u034f\u0301", ["\u00e1"], "只能位于两个附加符号之间，且组合时这两个附加符号本会调换顺序", True),
    ("😀\u200d😀", [], "Unicode 列出的表情符号序列中的表情符号之间", True),
]


@pytest.mark.parametrize("road", ROADS)
@pytest.mark.parametrize("name, installed, words, everywhere", IN_CHINESE, ids=[case[0][:8] for case in IN_CHINESE])
def test_every_refusal_of_a_name_speaks_the_chosen_language(any_user, road, name, installed, words, everywhere):
    reason = words if everywhere or any_user.is_windows else None
    check(any_user, road, name, reason, installed=installed, locale="cn")
