"""Packs entries into every archive format that qob unpacks."""

import bz2
import gzip
import io
import lzma
import stat
import tarfile
import time
import zipfile

import zstandard

from .entries import TIMESTAMP, Directory, File, HardLink, Link

COMPRESSORS = {
    "tar": lambda data: data,
    "gz": lambda data: gzip.compress(data, 1, mtime=TIMESTAMP),
    "tgz": lambda data: gzip.compress(data, 1, mtime=TIMESTAMP),
    "xz": lambda data: lzma.compress(data, preset=0),
    "bz2": lambda data: bz2.compress(data, 1),
    "zst": lambda data: zstandard.ZstdCompressor(write_checksum=True).compress(data),
}


def archive_of(name, entries):
    """The archive in the format that the file name `name` promises."""
    extension = name.rpartition(".")[2].lower()
    return zip_of(entries) if extension == "zip" else COMPRESSORS[extension](tar_of(entries))


def tar_of(entries):
    packed = io.BytesIO()
    with tarfile.open(fileobj=packed, mode="w") as archive:
        for entry in entries:
            member, content = tarfile.TarInfo(entry.path), b""
            match entry:
                case File():
                    member.mode, content = entry.mode, entry.content
                case Directory():
                    member.type, member.mode = tarfile.DIRTYPE, entry.mode
                case Link():
                    member.type, member.linkname = tarfile.SYMTYPE, entry.target
                case HardLink():
                    member.type, member.linkname = tarfile.LNKTYPE, entry.target
                case _:
                    raise TypeError(f"a tar archive cannot hold {entry}")
            member.size, member.mtime = len(content), TIMESTAMP
            archive.addfile(member, io.BytesIO(content))
    return packed.getvalue()


def zip_of(entries):
    packed = io.BytesIO()
    with zipfile.ZipFile(packed, "w") as archive:
        for entry in entries:
            match entry:
                case File():
                    name, mode, content = entry.path, stat.S_IFREG | entry.mode, entry.content
                case Directory():
                    name, mode, content = f"{entry.path}/", stat.S_IFDIR | entry.mode, b""
                case Link():
                    name, mode, content = entry.path, stat.S_IFLNK | 0o777, entry.target
                case _:
                    raise TypeError(f"a zip archive cannot hold {entry}")
            member = zipfile.ZipInfo(name, time.gmtime(TIMESTAMP)[:6])
            member.external_attr = mode << 16
            archive.writestr(member, content, zipfile.ZIP_DEFLATED, 1)
    return packed.getvalue()
