/* Where a browser test program's CPU goes: runs a command (a ctest of browser tests, say) and
   reads the CPU time of every process it starts, thread by thread, until the command ends, then
   gives the seconds by kind of process (node, Chromium's browser, renderer, GPU process and
   utilities) and by thread (names with their numbers folded, so SwiftShader's workers
   "Thread<00>".."Thread<14>" are one row, with how many there were).
     node bench/player/cpu_by_process.mjs [--every MS] -- COMMAND [ARGUMENT...]
   e.g. from a build folder:
     taskset -c 13,14 node ../bench/player/cpu_by_process.mjs -- ctest -R '^tools_builtin_skins_keyboard_browser$'
   The command's own count of its children's CPU (what /usr/bin/time gives) is printed beside
   it: most of Chromium's renderers' and GPU process's time never reaches it, and on the
   browser tests it is well under half of what the processes took. A thread's last sampling
   interval before it ends is lost, so the figures are a little low for short-lived threads. */
import { spawn } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';

const args = process.argv.slice(2);
let every = 200;
if (args[0] === '--every') {
  every = Number(args[1]);
  args.splice(0, 2);
}
if (args[0] === '--') args.shift();
if (!args.length) {
  console.error('usage: node cpu_by_process.mjs [--every MS] -- COMMAND [ARGUMENT...]');
  process.exit(2);
}

const TICKS = 100; // USER_HZ, the unit of /proc's times on Linux
const read = (path) => {
  try {
    return readFileSync(path, 'utf8');
  } catch (e) {
    return null;
  }
};
// The fields after a stat line's "(name)", and the name.
const stat = (text) => ({ name: text.slice(text.indexOf('(') + 1, text.lastIndexOf(')')),
  fields: text.slice(text.lastIndexOf(')') + 2).split(' ') });

/* A process's kind: Chromium's by its --type (which it may have rewritten into one string), a
   utility by its service; else the executable's name. */
function kindOf(pid) {
  const cmd = read('/proc/' + pid + '/cmdline');
  if (!cmd) return null;
  const line = cmd.split('\0').join(' ');
  const exe = line.split(' ')[0];
  if (!/chrom/.test(exe)) return exe.split('/').pop();
  const type = /--type=(\S+)/.exec(line);
  if (!type) return 'chromium browser';
  const service = type[1] === 'utility' && /--utility-sub-type=(\S+)/.exec(line);
  return 'chromium ' + type[1] + (service ? ' ' + service[1].split('.').pop() : '');
}

const child = spawn(args[0], args.slice(1), { stdio: 'inherit' });
const parents = new Map(); // pid -> parent pid, of every process seen
const last = new Map(); // "pid/tid" -> { kind, thread, ticks }

function ours(pid) {
  for (let p = pid, hops = 0; p > 1 && hops < 64; hops++) {
    if (p === child.pid) return true;
    if (!parents.has(p)) {
      const s = read('/proc/' + p + '/stat');
      if (!s) return false;
      parents.set(p, Number(stat(s).fields[1]));
    }
    p = parents.get(p);
  }
  return false;
}

function sample() {
  for (const entry of readdirSync('/proc')) {
    const pid = Number(entry);
    if (!pid || !ours(pid)) continue;
    // Read each time: a process forked but not yet started anew has its parent's command line.
    const kind = kindOf(pid);
    if (!kind) continue;
    let tasks;
    try {
      tasks = readdirSync('/proc/' + pid + '/task');
    } catch (e) {
      continue;
    }
    for (const tid of tasks) {
      const s = read('/proc/' + pid + '/task/' + tid + '/stat');
      if (!s) continue;
      const { name, fields } = stat(s);
      last.set(pid + '/' + tid, { kind, thread: name.replace(/\d+/g, 'N'), ticks: Number(fields[11]) + Number(fields[12]) });
    }
  }
}

const started = process.hrtime.bigint();
const timer = setInterval(sample, every);
sample();
const code = await new Promise((done) => child.on('exit', (c, signal) => done(signal ? 1 : c)));
clearInterval(timer);
const wall = Number(process.hrtime.bigint() - started) / 1e9;

const byKind = new Map(), byThread = new Map();
let total = 0;
for (const { kind, thread, ticks } of last.values()) {
  byKind.set(kind, (byKind.get(kind) || 0) + ticks);
  const key = kind + ' | ' + thread;
  const row = byThread.get(key) || { ticks: 0, count: 0 };
  row.ticks += ticks;
  row.count++;
  byThread.set(key, row);
  total += ticks;
}
// What the command's children were counted when waited for: this process's cutime and cstime.
const own = stat(read('/proc/self/stat')).fields;
const counted = Number(own[13]) + Number(own[14]);
const seconds = (t) => (t / TICKS).toFixed(1).padStart(8);
console.log('\nwall ' + wall.toFixed(1) + ' s; CPU of the processes started: ' + seconds(total).trim() + ' s; the command\'s own count of its ' +
  'children (as /usr/bin/time): ' + seconds(counted).trim() + ' s');
console.log('by kind of process (s):');
for (const [kind, ticks] of [...byKind].sort((a, b) => b[1] - a[1])) console.log(seconds(ticks) + '  ' + kind);
console.log('by thread (s, threads):');
for (const [key, row] of [...byThread].sort((a, b) => b[1].ticks - a[1].ticks).slice(0, 30))
  console.log(seconds(row.ticks) + '  ' + key + ' (' + row.count + ')');
process.exit(code);
