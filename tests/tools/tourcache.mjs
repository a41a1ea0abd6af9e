/* Tours that several browser programs read, made once per build and inputs and then shared:
   below the build's HALVORA_TOUR_CACHE, one folder per kind of tour, named by a key of what it
   was made from and a key of the program that made it (its executable and every library the
   loader gives it, by content, so a library rebuilt with a mend changes it). A folder is only
   ever published whole, by a rename, and only once its export succeeded; the previous folder
   of the same inputs goes when a new program replaces it. Each program reads a copy of its
   own, so nothing one does to its tour reaches the next. */
import { createHash } from 'node:crypto';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, readdirSync, renameSync, rmSync } from 'node:fs';
import { join } from 'node:path';

const programKeys = new Map();

/* The key of an executable: its bytes and those of each shared library the loader resolves for
   it, with their paths. */
export function programKey(executable) {
  if (programKeys.has(executable)) return programKeys.get(executable);
  const ldd = spawnSync('ldd', [executable], { encoding: 'utf8' });
  // A static executable has no libraries to list.
  const libraries = ldd.status === 0 ? [...ldd.stdout.matchAll(/=>\s*(\/\S+)/g)].map((m) => m[1]).sort() : [];
  const hash = createHash('sha256');
  for (const file of [executable, ...libraries]) {
    hash.update(file + '\0');
    hash.update(readFileSync(file));
  }
  const key = hash.digest('hex');
  programKeys.set(executable, key);
  return key;
}

/* The key of what an export was given: texts, and files by name and content. */
export function inputsKey({ texts = [], files = [] }) {
  const hash = createHash('sha256');
  for (const text of texts) hash.update('text\0' + text + '\0');
  for (const file of files) {
    hash.update('file\0' + file + '\0');
    hash.update(readFileSync(file));
  }
  return hash.digest('hex');
}

/* The cache folder of `kind` made by `program` from `inputs` (keys), made now by make(folder)
   where there is none yet; null when the build names no cache (a program run by hand makes
   its own). make throws on a failed export, and then nothing is kept. */
export function madeOnce(kind, program, inputs, make) {
  const cache = process.env.HALVORA_TOUR_CACHE;
  if (!cache) return null;
  const stem = kind + '-' + inputs.slice(0, 16) + '-';
  const entry = join(cache, stem + program.slice(0, 16));
  if (existsSync(entry)) return entry;
  mkdirSync(cache, { recursive: true });
  const fresh = mkdtempSync(join(cache, '.new-'));
  try {
    make(fresh);
  } catch (e) {
    rmSync(fresh, { recursive: true, force: true });
    throw e;
  }
  try {
    renameSync(fresh, entry);
  } catch (e) {
    // Another program published the same export meanwhile: theirs serves.
    rmSync(fresh, { recursive: true, force: true });
    if (!existsSync(entry)) throw e;
  }
  for (const old of readdirSync(cache))
    if (old.startsWith(stem) && join(cache, old) !== entry) rmSync(join(cache, old), { recursive: true, force: true });
  return entry;
}
