"""Sealing of the enciphered catalogue tables.

A sealed table is nonce(12) || ciphertext || tag(16): ChaCha20-Poly1305 (IETF)
over the zlib-compressed table, with the four-byte table tag as associated
data. The key is BLAKE2b-256 of a seed text; the seed is a build setting
(TESSARY_TABLE_KEY_SEED) whose default below must stay equal to the one the
core library is built with. This only keeps the tables from being read by
accident; the seed is in the repository.
"""

import hashlib
import os
import zlib

from cryptography.hazmat.primitives.ciphers.aead import ChaCha20Poly1305

DEFAULT_KEY_SEED = "Tessary catalogue tables, sample key 1"
KEY_SEED_ENV = "TESSARY_TABLE_KEY_SEED"

NONCE_SIZE = 12
TAG_SIZE = 16


def key_seed():
    return os.environ.get(KEY_SEED_ENV) or DEFAULT_KEY_SEED


def table_key(seed=None):
    text = key_seed() if seed is None else seed
    return hashlib.blake2b(text.encode("utf-8"), digest_size=32).digest()


def _tag_bytes(tag):
    data = tag.encode("ascii")
    if len(data) != 4:
        raise ValueError(f"table tag must be four ASCII characters: {tag!r}")
    return data


def seal_table(tag, plain, seed=None):
    """Compresses and seals one table. The nonce is derived from the tag and the
    compressed bytes, so the same input always gives the same box."""
    aad = _tag_bytes(tag)
    packed = zlib.compress(plain, 9)
    nonce = hashlib.blake2b(aad + packed, digest_size=NONCE_SIZE).digest()
    return nonce + ChaCha20Poly1305(table_key(seed)).encrypt(nonce, packed, aad)


def open_table(tag, sealed, seed=None):
    """The inverse of seal_table; raises on any failure."""
    if len(sealed) < NONCE_SIZE + TAG_SIZE:
        raise ValueError("sealed table too short")
    aad = _tag_bytes(tag)
    nonce, body = sealed[:NONCE_SIZE], sealed[NONCE_SIZE:]
    packed = ChaCha20Poly1305(table_key(seed)).decrypt(nonce, body, aad)
    return zlib.decompress(packed)
