#!/usr/bin/env python3
"""The launcher's campaign commands, run as a player runs them, each in a scratch directory that
is the player's XDG_DATA_HOME and the working directory at once:

  campaign_tests.py LAUNCHER checks     the checks before play: problems by file, row and column,
                                        status 2, the game not started; a good campaign starts it
  campaign_tests.py LAUNCHER list       --list: the player's campaigns and the shipped ones
  campaign_tests.py LAUNCHER roundtrip  --pack then --install, and replacing a campaign
  campaign_tests.py LAUNCHER hostile    --install of archives built to do harm, one table

LAUNCHER is the build tree's peelrun-launcher; PEELRUN_SOURCE names the repository, whose
media/ and campaigns/ it plays.
"""

import hashlib
import io
import os
import pty
import shutil
import stat
import subprocess
import sys
import tarfile
import tempfile

LAUNCHER = os.path.abspath(sys.argv[1])
SOURCE = os.environ["PEELRUN_SOURCE"]
SHIPPED_MEDIA = os.path.join(SOURCE, "media")
MAX_CAMPAIGN_BYTES = 16 << 20
GOOD_TEXT = b"title: Swamp\nauthor: Ada\n"

failures = 0


def fail(message):
    global failures
    print("FAIL: " + message)
    failures += 1


def ok(message):
    print("ok: " + message)


def shipped(name):
    with open(os.path.join(SHIPPED_MEDIA, name), "rb") as f:
        return f.read()


class Scratch:
    """A scratch directory: data/ is XDG_DATA_HOME, work/ the working directory."""

    def __init__(self):
        self.root = tempfile.mkdtemp(prefix="peelrun-campaign-")
        self.data = os.path.join(self.root, "data")
        self.work = os.path.join(self.root, "work")
        self.campaigns = os.path.join(self.data, "peelrun", "campaigns")
        os.makedirs(self.work)

    def run(self, *args, stdin=subprocess.DEVNULL, display=False):
        env = {"PATH": os.environ["PATH"], "HOME": self.root, "XDG_DATA_HOME": self.data}
        if display and "DISPLAY" in os.environ:
            env["DISPLAY"] = os.environ["DISPLAY"]
        return subprocess.run([LAUNCHER, *args], cwd=self.work, env=env, stdin=stdin,
                              capture_output=True, timeout=30)

    def write(self, path, content):
        path = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(content)

    def snapshot(self):
        """Every path below the scratch directory with its kind and content."""
        seen = {}
        for top, dirs, files in os.walk(self.root):
            for name in dirs + files:
                path = os.path.join(top, name)
                info = os.lstat(path)
                if stat.S_ISLNK(info.st_mode):
                    seen[path] = "link " + os.readlink(path)
                elif stat.S_ISDIR(info.st_mode):
                    seen[path] = "dir"
                else:
                    with open(path, "rb") as f:
                        seen[path] = hashlib.sha256(f.read()).hexdigest()
        return seen

    def remove(self):
        shutil.rmtree(self.root)


def small_level(bottom=b"AS1AAE|TTTTTT|"):
    """Fifteen rows of six cells: the start, a bouncer and the exit near the bottom."""
    return b"AAAAAE|" * 13 + bottom


def err_text(result):
    return result.stderr.decode(errors="replace")


# ---------------------------------------------------------------- the checks before play

def test_checks():
    s = Scratch()
    s.write("work/broken/campaign.txt", GOOD_TEXT)
    # The bouncer '1' in row 14, column 3, is not in the marker set.
    s.write("work/broken/grass01.lvl", small_level())
    s.write("work/broken/grass01.inf", b"S|")
    s.write("work/broken/ufo.tga", b"not an image")
    result = s.run("--campaign", "./broken")
    expected = ["./broken/grass01.lvl:14:3: marker '1' is not listed in ./broken/grass01.inf",
                "./broken/ufo.tga: shorter than a TGA header"]
    if result.returncode != 2 or err_text(result).splitlines() != expected:
        fail("a broken campaign: status %d, stderr %r" % (result.returncode, err_text(result)))
    elif os.path.exists(os.path.join(s.data, "peelrun", "play")):
        fail("a broken campaign got a directory to play in")
    else:
        ok("a broken campaign: each problem as FILE:ROW:COL or FILE, status 2, no game started")

    # The same by name among the player's campaigns: the problems name the file where it is.
    shutil.copytree(os.path.join(s.work, "broken"), os.path.join(s.campaigns, "broken"))
    result = s.run("--campaign", "broken")
    mine = os.path.join(s.campaigns, "broken")
    if result.returncode != 2 or not err_text(result).startswith(
            mine + "/grass01.lvl:14:3: marker '1' is not listed"):
        fail("a broken campaign by name: status %d, %r" % (result.returncode, err_text(result)))
    else:
        ok("a broken campaign by name: the problems name its file in the player's campaigns")

    # Mended, it starts the game in play/broken, whose media/ links the campaign's level and the
    # shipped rest. No display is given: the game starting at all is what shows, by the line it
    # prints when it cannot start its graphics.
    s.write("work/broken/grass01.inf", b"S1|")
    os.remove(os.path.join(s.work, "broken", "ufo.tga"))
    result = s.run("--campaign", "./broken")
    play = os.path.join(s.data, "peelrun", "play", "broken")
    said = result.stdout.decode(errors="replace") + err_text(result)
    if result.returncode != 1 or "Failed to initialise allegro" not in said:
        fail("a good campaign did not start the game: status %d, %r"
             % (result.returncode, said))
    elif (os.readlink(os.path.join(play, "media", "grass01.lvl"))
          != os.path.join(s.work, "broken", "grass01.lvl")
          or os.readlink(os.path.join(play, "media", "grass02.lvl"))
          != os.path.join(SHIPPED_MEDIA, "grass02.lvl")):
        fail("play/broken/media does not link the campaign's level and the shipped ones")
    else:
        ok("a good campaign starts the game in play/NAME, media/ linking its files and the rest")

    for args, status, words in [(["--campaign", "nothing-here"], 2, "no campaign nothing-here"),
                                (["--campaign", "./nothing-here"], 2, "no such folder"),
                                (["--campaign", "a b"], 2, "no campaign name"),
                                (["--campaign"], 2, "wrong arguments for --campaign"),
                                (["--campaign", "x", "y"], 2, "wrong arguments for --campaign")]:
        result = s.run(*args)
        if result.returncode != status or words not in err_text(result):
            fail("%s: status %d, %r" % (args, result.returncode, err_text(result)))
    ok("an unknown campaign or a wrong command line: one line, status 2")
    s.remove()


# ---------------------------------------------------------------- --list

def test_list():
    s = Scratch()
    s.write("data/peelrun/campaigns/mine/campaign.txt", b"title: My Own\nauthor: Me\n")
    s.write("data/peelrun/campaigns/badly/campaign.txt", b"title: Half\n")
    s.write("data/peelrun/campaigns/no-text/grass01.lvl", small_level())
    s.write("data/peelrun/campaigns/.install-x/campaign.txt", GOOD_TEXT)
    result = s.run("--list")
    lines = result.stdout.decode().splitlines()
    expected = ["badly\tHalf\t\t" + os.path.join(s.campaigns, "badly"),
                "mine\tMy Own\tMe\t" + os.path.join(s.campaigns, "mine"),
                "default\tPeel Run\tThe Peel Run developers\t"
                + os.path.join(SOURCE, "campaigns", "default")]
    # The shipped campaigns of the source tree, whatever others there are, follow the player's.
    if result.returncode != 0 or lines[:2] != expected[:2] or expected[2] not in lines[2:]:
        fail("--list: status %d, %r" % (result.returncode, lines))
    elif "campaign.txt: no author line" not in err_text(result):
        fail("--list does not say what is wrong with a campaign.txt: %r" % err_text(result))
    else:
        ok("--list: the player's campaigns, then the shipped ones, each with title and author")
    s.remove()


# ---------------------------------------------------------------- pack and install

def campaign_files(path):
    found = {}
    for name in os.listdir(path):
        with open(os.path.join(path, name), "rb") as f:
            found[name] = f.read()
    return found


def install_on_terminal(s, archive, answer):
    """--install with a terminal as standard input, answering the question."""
    master, slave = pty.openpty()
    os.write(master, answer)
    result = s.run("--install", archive, stdin=slave)
    os.close(slave)
    os.close(master)
    return result


def test_roundtrip():
    s = Scratch()
    brought = {"campaign.txt": GOOD_TEXT, "grass01.lvl": small_level(), "grass01.inf": b"S1|",
               "ufo.tga": shipped("ufo.tga"), "jump.wav": shipped("jump.wav")}
    for name, content in brought.items():
        s.write("work/swamp/" + name, content)
    # What the editor and the player leave beside a campaign, which never travels.
    for name in [".grass01.lvl.Ab12Cd", "grass01.lvl~", "grass01.rec", "notes.txt",
                 "sub/grass02.lvl"]:
        s.write("work/swamp/" + name, b"not to travel")
    os.symlink("grass01.lvl", os.path.join(s.work, "swamp", "grass02.lvl.bak"))

    result = s.run("--pack", "./swamp", "swamp.tar.gz")
    if result.returncode != 0:
        fail("--pack: status %d, %r" % (result.returncode, err_text(result)))
        return
    with tarfile.open(os.path.join(s.work, "swamp.tar.gz"), "r:gz") as archive:
        members = {m.name: m for m in archive.getmembers()}
        expected = {"swamp"} | {"swamp/" + name for name in brought}
        if set(members) != expected:
            fail("the archive holds %s" % sorted(members))
        elif not all(m.isfile() and m.mode == 0o644 for m in members.values() if m.name != "swamp"):
            fail("the archive holds something other than plain files")
        elif any(archive.extractfile(members["swamp/" + n]).read() != c
                 for n, c in brought.items()):
            fail("the archive's files differ from the campaign's")
        else:
            ok("--pack writes one top folder with campaign.txt and the data files alone")

    result = s.run("--install", "swamp.tar.gz")
    installed = os.path.join(s.campaigns, "swamp")
    if result.returncode != 0 or not os.path.isdir(installed):
        fail("--install: status %d, %r" % (result.returncode, err_text(result)))
        return
    if campaign_files(installed) != brought:
        fail("the installed campaign is not the packed one: %s" % sorted(os.listdir(installed)))
    elif sorted(os.listdir(s.campaigns)) != ["swamp"]:
        fail("the campaigns folder holds %s" % os.listdir(s.campaigns))
    else:
        ok("--install puts exactly the packed files into the player's campaigns/swamp")
    listed = s.run("--list").stdout.decode().splitlines()[0]
    if listed != "swamp\tSwamp\tAda\t" + installed:
        fail("--list after --install shows %r" % listed)

    # Replacing: a newer version of the campaign, packed by its name this time.
    s.write("data/peelrun/campaigns/swamp/grass01.inf", b"S1B|")
    newer = dict(campaign_files(installed))
    result = s.run("--pack", "swamp", "newer.tar.gz")
    s.write("data/peelrun/campaigns/swamp/grass01.inf", b"S1|")
    if result.returncode != 0:
        fail("--pack by name: status %d, %r" % (result.returncode, err_text(result)))
        return
    cases = [("without a terminal", lambda: s.run("--install", "newer.tar.gz"), 1, brought),
             ("on a terminal, answered no",
              lambda: install_on_terminal(s, "newer.tar.gz", b"n\n"), 1, brought),
             ("on a terminal, answered yes",
              lambda: install_on_terminal(s, "newer.tar.gz", b"y\n"), 0, newer),
             ("with --yes", lambda: s.run("--install", "--yes", "swamp.tar.gz"), 0, brought)]
    for what, install, status, expected in cases:
        result = install()
        if result.returncode != status or campaign_files(installed) != expected:
            fail("installing over a campaign %s: status %d, %r"
                 % (what, result.returncode, err_text(result)))
        elif sorted(os.listdir(s.campaigns)) != ["swamp"]:
            fail("installing over a campaign %s left %s" % (what, os.listdir(s.campaigns)))
        elif status == 1 and "give --yes to replace it" not in err_text(result) and \
                "nothing installed" not in err_text(result):
            fail("installing over a campaign %s: no word of why: %r" % (what, err_text(result)))
        else:
            ok("installing over a campaign %s: status %d, %s" % (
                what, status, "kept" if status else "replaced"))

    # A broken campaign is not packed, and a file that cannot be written is said so.
    s.write("work/swamp/grass01.inf", b"S|")
    result = s.run("--pack", "./swamp", "broken.tar.gz")
    if result.returncode != 2 or "grass01.lvl:14:3:" not in err_text(result) or \
            os.path.exists(os.path.join(s.work, "broken.tar.gz")):
        fail("--pack of a broken campaign: status %d, %r" % (result.returncode, err_text(result)))
    s.write("work/swamp/grass01.inf", b"S1|")
    result = s.run("--pack", "./swamp", "no/such/folder/x.tar.gz")
    if result.returncode != 1 or "cannot write" not in err_text(result):
        fail("--pack into a missing folder: status %d, %r" % (result.returncode, err_text(result)))
    ok("--pack refuses a broken campaign (status 2) and says when it cannot write (status 1)")
    s.remove()


# ---------------------------------------------------------------- hostile archives

class Zeros(io.RawIOBase):
    """As many zero bytes as are read."""

    def readinto(self, buffer):
        buffer[:] = bytes(len(buffer))
        return len(buffer)


def entry(name, kind=tarfile.REGTYPE, data=b"", size=None, link="", device=(0, 0)):
    return (name, kind, data, size, link, device)


def write_archive(path, entries, compressed=True):
    with tarfile.open(path, "w:gz" if compressed else "w", format=tarfile.PAX_FORMAT) as archive:
        for name, kind, data, size, link, device in entries:
            info = tarfile.TarInfo(name)
            info.type = kind
            info.mode = 0o755 if kind == tarfile.DIRTYPE else 0o644
            info.linkname = link
            info.devmajor, info.devminor = device
            if kind == tarfile.REGTYPE:
                info.size = len(data) if size is None else size
                archive.addfile(info, io.BytesIO(data) if size is None else Zeros())
            else:
                archive.addfile(info)


def good(top="evil"):
    """A campaign that would install, to put a hostile entry after."""
    return [entry(top + "/", tarfile.DIRTYPE), entry(top + "/campaign.txt", data=GOOD_TEXT),
            entry(top + "/grass01.lvl", data=small_level()),
            entry(top + "/grass01.inf", data=b"S1|")]


def hostile_cases(outside):
    """(what, entries or raw bytes, words the refusal holds)."""
    four_mib = 4 << 20
    return [
        ("a symbolic link", good() + [entry("evil/grass02.lvl", tarfile.SYMTYPE,
                                            link="/etc/passwd")], "a symbolic link"),
        ("a symbolic link to a folder", [entry("evil/", tarfile.DIRTYPE),
                                         entry("evil/media", tarfile.SYMTYPE, link="..")],
         "a symbolic link"),
        ("a hard link", good() + [entry("evil/grass02.lvl", tarfile.LNKTYPE,
                                        link="evil/grass01.lvl")], "a hard link"),
        ("a hard link out of the archive", good() + [entry("evil/grass02.lvl", tarfile.LNKTYPE,
                                                           link="/etc/passwd")], "a hard link"),
        ("a character device", good() + [entry("evil/ufo.tga", tarfile.CHRTYPE, device=(1, 3))],
         "a device"),
        ("a block device", good() + [entry("evil/ufo.tga", tarfile.BLKTYPE, device=(7, 0))],
         "a device"),
        ("a FIFO", good() + [entry("evil/jump.wav", tarfile.FIFOTYPE)], "a FIFO"),
        ("an absolute path", good() + [entry(outside + "/grass02.lvl", data=small_level())],
         "an absolute path"),
        ("an absolute top folder", [entry(outside + "/campaign.txt", data=GOOD_TEXT)],
         "an absolute path"),
        ("'..' inside the folder", good() + [entry("evil/../grass02.lvl", data=small_level())],
         "'..'"),
        ("'..' as the top folder", [entry("../evil/campaign.txt", data=GOOD_TEXT)], "'..'"),
        ("'..' into an existing campaign", [entry("kept/../kept/grass01.lvl", data=b"x")],
         "'..'"),
        ("two top folders", good() + [entry("other/campaign.txt", data=GOOD_TEXT)],
         "more than one top folder"),
        ("a file outside any folder", [entry("campaign.txt", data=GOOD_TEXT)],
         "outside a top folder"),
        ("a file after the folder, outside it", good() + [entry("grass02.lvl", data=b"x")],
         "outside a top folder"),
        ("a name of no data file", good() + [entry("evil/notes.txt", data=b"x")],
         "neither campaign.txt nor a data file"),
        ("an editor's temporary file", good() + [entry("evil/.grass01.lvl.Ab12Cd", data=b"x")],
         "neither campaign.txt nor a data file"),
        ("a data file in a folder below", good() + [entry("evil/media/grass02.lvl", data=b"x")],
         "in a folder inside evil"),
        ("a folder below the top one", good() + [entry("evil/media/", tarfile.DIRTYPE)],
         "a folder inside evil"),
        ("a top folder that is no campaign name", [entry("-rf/campaign.txt", data=GOOD_TEXT)],
         "no campaign name"),
        ("a hidden top folder", [entry(".install-x/campaign.txt", data=GOOD_TEXT)],
         "no campaign name"),
        ("a file twice", good() + [entry("evil/grass01.lvl", data=small_level())], "twice"),
        ("a campaign.txt past its limit", [entry("evil/campaign.txt", data=b"\n" * (65536 + 1))],
         "holds more than the 65536 bytes it may"),
        ("a zip bomb: one level of 64 MiB of zeros", good()[:2] + [
            entry("evil/grass02.lvl", size=64 << 20)], "holds more than the 16777216 bytes"),
        ("a zip bomb: five images of 4 MiB each", good() + [
            entry("evil/" + name, size=four_mib)
            for name in ["air.tga", "end.tga", "ufo.tga", "fish.tga", "plant.tga"]],
         "unpacks to more than 16777216 bytes"),
        ("a level that fails the level checks", good()[:3] + [entry("evil/grass01.inf",
                                                                    data=b"S|")],
         "evil/grass01.lvl:14:3: marker '1' is not listed in evil/grass01.inf"),
        ("an image that fails the media checks", good() + [entry("evil/ufo.tga",
                                                                 data=b"\0" * 18)],
         "evil/ufo.tga: "),
        ("no campaign.txt", [entry("evil/grass01.lvl", data=small_level()),
                             entry("evil/grass01.inf", data=b"S1|")],
         "evil/campaign.txt: no such file"),
        ("an empty archive", [], "no campaign folder"),
        ("no archive at all", b"just some words, not compressed nor a tar archive\n" * 20,
         "cannot read it"),
        ("a gzip stream cut short", "cut", "cannot read"),
        ("a zip archive", "zip", "cannot read it"),
    ]


def build_hostile(path, what, entries, outside):
    if isinstance(entries, bytes):
        with open(path, "wb") as f:
            f.write(entries)
    elif entries == "cut":
        write_archive(path, good())
        with open(path, "rb") as f:
            data = f.read()
        with open(path, "wb") as f:
            f.write(data[:len(data) // 2])
    elif entries == "zip":
        import zipfile
        with zipfile.ZipFile(path, "w") as z:
            z.writestr("evil/campaign.txt", GOOD_TEXT)
    else:
        write_archive(path, entries)


def test_hostile():
    s = Scratch()
    # A campaign of the player's that no archive may touch, and a place outside everything.
    s.write("data/peelrun/campaigns/kept/campaign.txt", b"title: Kept\nauthor: Me\n")
    s.write("data/peelrun/campaigns/kept/grass01.lvl", small_level())
    s.write("data/peelrun/campaigns/kept/grass01.inf", b"S1|")
    outside = os.path.join(s.root, "outside")
    for what, entries, words in hostile_cases(outside):
        archive = os.path.join(s.work, "hostile.tar.gz")
        build_hostile(archive, what, entries, outside)
        before = s.snapshot()
        result = s.run("--install", "--yes", "hostile.tar.gz")
        after = s.snapshot()
        message = err_text(result)
        if result.returncode != 2:
            fail("%s: status %d, expected 2 (%r)" % (what, result.returncode, message))
        elif words not in message or "refused" not in message:
            fail("%s: the message %r does not say '%s'" % (what, message, words))
        elif after != before:
            changed = sorted(set(after.items()) ^ set(before.items()))
            fail("%s: the files changed: %s" % (what, changed[:4]))
        else:
            ok("%s: refused, status 2, nothing written: %s" % (what, message.splitlines()[0]))
    s.remove()

    # Without a campaigns folder yet, a refused archive leaves none behind.
    s = Scratch()
    archive = os.path.join(s.work, "hostile.tar.gz")
    write_archive(archive, good() + [entry("evil/notes.txt", data=b"x")])
    before = s.snapshot()
    result = s.run("--install", "hostile.tar.gz")
    if result.returncode != 2 or s.snapshot() != before:
        fail("a refused archive made the player's folders: %s" % os.listdir(s.root))
    else:
        ok("a refused archive makes no player's directory either")
    s.remove()


TESTS = {"checks": test_checks, "list": test_list, "roundtrip": test_roundtrip,
         "hostile": test_hostile}

if __name__ == "__main__":
    TESTS[sys.argv[2]]()
    sys.exit(1 if failures else 0)
