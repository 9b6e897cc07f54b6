// Checks a script written by `qz7 publish` the way SQL Server would take it: every batch through
// an independent T-SQL parser (node-sql-parser, TransactSQL), then SQL Server's documented limits
// the parser does not know. Prints the figures as one JSON line.
//
//   node check-script.js SCRIPT [BATCH_SEPARATOR]
//
// The parser's grammar lacks some forms SQL Server documents. Only for parsing, and only these:
//   WITH NOCHECK, CLUSTERED and ON [PRIMARY] of a primary key are dropped (it takes them only
//     now and then, never CLUSTERED before a list of more than one column);
//   a view's head "CREATE VIEW name AS" is matched against that form and its query is parsed as
//     the SELECT it is (the grammar's CREATE VIEW refuses most select lists);
//   a parenthesized joined table "(A JOIN B ON c)" is parsed as the derived table
//     "(SELECT * FROM A JOIN B ON c) AS j", which holds the same names, joins and conditions;
//   FOREIGN KEY constraints, which it cannot parse at all, are matched against the documented
//     form ALTER TABLE t ADD CONSTRAINT n FOREIGN KEY (c, ...) REFERENCES t (c, ...)
//     [ON UPDATE CASCADE] instead.
'use strict';

const fs = require('fs');
const { Parser } = require('node-sql-parser/build/transactsql');

const parser = new Parser();
const [scriptPath, separator = 'GO'] = process.argv.slice(2);
const text = fs.readFileSync(scriptPath, 'latin1');

// ---- batches ----

function batches(script) {
  const out = [];
  let current = [];
  for (const line of script.split(/\r?\n/)) {
    if (line.trim().toUpperCase() === separator.toUpperCase()) {
      out.push(current.join('\n'));
      current = [];
    } else {
      current.push(line);
    }
  }
  out.push(current.join('\n'));
  return out.map((b) => b.trim()).filter((b) => b.length > 0);
}

function withoutLineComments(batch) {
  return batch.split('\n').filter((l) => !l.trim().startsWith('--')).join('\n').trim();
}

// ---- a small scanner: strings, bracketed names, words, symbols ----

function scan(sql) {
  const tokens = [];
  let i = 0;
  while (i < sql.length) {
    const c = sql[i];
    if (/\s/.test(c)) { let j = i; while (j < sql.length && /\s/.test(sql[j])) j++; tokens.push({ t: 'space', v: sql.slice(i, j) }); i = j; continue; }
    if (c === "'") { let j = i + 1; while (j < sql.length && !(sql[j] === "'" && sql[j + 1] !== "'")) j += sql[j] === "'" ? 2 : 1; tokens.push({ t: 'string', v: sql.slice(i, j + 1) }); i = j + 1; continue; }
    if (c === '[') { let j = i + 1; while (j < sql.length && !(sql[j] === ']' && sql[j + 1] !== ']')) j += sql[j] === ']' ? 2 : 1; tokens.push({ t: 'name', v: sql.slice(i, j + 1) }); i = j + 1; continue; }
    if (/[A-Za-z_@#\u00C0-\uFFFF]/.test(c)) { let j = i; while (j < sql.length && /[A-Za-z0-9_@#$\u00C0-\uFFFF]/.test(sql[j])) j++; tokens.push({ t: 'word', v: sql.slice(i, j) }); i = j; continue; }
    if (c === '0' && /[xX]/.test(sql[i + 1] || '')) { let j = i + 2; while (j < sql.length && /[0-9A-Fa-f]/.test(sql[j])) j++; tokens.push({ t: 'number', v: sql.slice(i, j) }); i = j; continue; }
    if (/[0-9]/.test(c)) { let j = i; while (j < sql.length && /[0-9.]/.test(sql[j])) j++; tokens.push({ t: 'number', v: sql.slice(i, j) }); i = j; continue; }
    tokens.push({ t: 'symbol', v: c }); i++;
  }
  return tokens;
}

const solid = (tokens, i, step) => { while (i >= 0 && i < tokens.length && tokens[i].t === 'space') i += step; return i; };
const isWord = (token, word) => token && token.t === 'word' && token.v.toUpperCase() === word;
const nameOf = (token) => (token.t === 'name' ? token.v.slice(1, -1).replace(/]]/g, ']') : token.v);

// "(A JOIN B ON c)" after FROM, JOIN or another such parenthesis as "(SELECT * FROM A JOIN B ON c) AS j".
function joinsAsDerivedTables(sql) {
  const tokens = scan(sql);
  const joinParens = new Set();
  const stack = [];
  for (let i = 0; i < tokens.length; i++) {
    const v = tokens[i].v;
    if (tokens[i].t === 'symbol' && v === '(') {
      const before = tokens[solid(tokens, i - 1, -1)];
      const after = tokens[solid(tokens, i + 1, 1)];
      const opensJoin = before && (isWord(before, 'FROM') || isWord(before, 'JOIN') ||
        (before.t === 'symbol' && before.v === '(' && joinParens.has(solid(tokens, i - 1, -1))));
      if (opensJoin && !isWord(after, 'SELECT')) joinParens.add(i);
      stack.push(i);
    } else if (tokens[i].t === 'symbol' && v === ')') {
      const open = stack.pop();
      if (joinParens.has(open)) { tokens[open].v = '(SELECT * FROM '; tokens[i].v = ') AS j'; }
    }
  }
  return tokens.map((t) => t.v).join('');
}

function parses(sql) {
  try { parser.astify(sql); return null; } catch (e) { return e.message.split('\n')[0].slice(0, 160); }
}

// ---- statements ----

const kinds = { table: [], fix: [], primaryKey: [], foreignKey: [], index: [], view: [], insert: [] };
const problems = [];
const viewComments = (text.match(/^-- View .* is not created: /gm) || []).length;

function kindOf(batch) {
  const u = batch.toUpperCase();
  if (u.startsWith('CREATE TABLE')) return 'table';
  if (u.startsWith('CREATE VIEW')) return 'view';
  if (u.startsWith('INSERT INTO')) return 'insert';
  if (/^CREATE\s+(UNIQUE\s+)?INDEX/.test(u)) return 'index';
  if (/^ALTER TABLE[\s\S]*ALTER COLUMN/.test(u)) return 'fix';
  if (/PRIMARY KEY/.test(u)) return 'primaryKey';
  if (/FOREIGN KEY/.test(u)) return 'foreignKey';
  return 'other';
}

const ident = String.raw`(?:\[(?:[^\]]|\]\])+\]|[A-Za-z_\u00C0-\uFFFF][A-Za-z0-9_@#$\u00C0-\uFFFF]*)`;
const identList = String.raw`\s*${ident}(?:\s*,\s*${ident})*\s*`;
const foreignKeyForm = new RegExp(String.raw`^ALTER TABLE ${ident} ADD\s+CONSTRAINT ${ident} FOREIGN KEY\s*\(${identList}\) REFERENCES ${ident} \(${identList}\)(?:\s*ON UPDATE CASCADE)?\s*$`, 'i');

function parserError(kind, batch) {
  if (kind === 'foreignKey') return foreignKeyForm.test(batch) ? null : 'not of the documented FOREIGN KEY form';
  let sql = batch;
  if (kind === 'primaryKey') sql = sql.replace(/\bWITH NOCHECK\b/i, '').replace(/\bCLUSTERED\b/i, '').replace(/\)\s*ON \[PRIMARY\]\s*$/i, ')');
  if (kind === 'view') {
    const head = sql.match(new RegExp(String.raw`^CREATE VIEW ${ident}\s+AS\s+`, 'i'));
    if (!head) return 'not of the form CREATE VIEW name AS query';
    sql = joinsAsDerivedTables(sql.slice(head[0].length));
  }
  return parses(sql);
}

// ---- SQL Server's limits ----

function limitProblems(kind, batch) {
  const found = [];
  const tokens = scan(batch);
  // A VALUES list holds at most 1000 rows: count the lists at the statement's own level.
  if (kind === 'insert') {
    let depth = 0, rows = 0, values = false;
    for (const t of tokens) {
      if (isWord(t, 'VALUES')) values = true;
      if (t.v === '(') { if (values && depth === 0) rows++; depth++; }
      if (t.v === ')') depth--;
    }
    if (rows > 1000) found.push(`${rows} rows in one INSERT`);
  }
  for (let i = 0; i < tokens.length; i++) {
    const t = tokens[i];
    if ((t.t === 'name' || t.t === 'word') && nameOf(t).length > 128) found.push(`name longer than 128: ${nameOf(t).slice(0, 30)}...`);
    // NVARCHAR takes up to 4000 characters, VARBINARY up to 8000 bytes; longer ones are MAX.
    for (const [type, longest] of [['NVARCHAR', 4000], ['VARBINARY', 8000]]) {
      if (!isWord(t, type)) continue;
      const open = solid(tokens, i + 1, 1);
      const size = tokens[solid(tokens, open + 1, 1)];
      if (tokens[open] && tokens[open].v === '(' && size && size.t === 'number' && Number(size.v) > longest) found.push(`${type} (${size.v})`);
    }
    if (kind === 'view') {
      if (t.t === 'string' && i > 0 && tokens[i - 1].v === '.') found.push(`a text where a name belongs: .${t.v}`);
      if (t.t === 'symbol' && (t.v === '&' || t.v === '#')) found.push(`Access syntax ${t.v}`);
      if (t.t === 'symbol' && t.v === '"') found.push('a double quote');
      if (isWord(t, 'DISTINCTROW')) found.push('Access syntax DISTINCTROW');
    }
  }
  return found;
}

// ---- walk the script in order ----

const primaryKeyColumns = new Map();  // table -> Set of columns, once its key is created
const cascades = [];                  // [parent, child] of every ON UPDATE CASCADE
const viewsCreated = [];              // in script order, lower case
const viewReads = [];                 // [view, names read]

function columnsIn(list) { return list.split(',').map((c) => nameOf(scan(c.trim())[0] || { t: 'word', v: '' }).toLowerCase()); }

for (const raw of batches(text)) {
  const batch = withoutLineComments(raw);
  if (!batch) continue;
  const kind = kindOf(batch);
  if (kind === 'other') { problems.push({ kind, batch: batch.slice(0, 80), error: 'unknown statement' }); continue; }
  const error = parserError(kind, batch);
  const limits = limitProblems(kind, batch);
  kinds[kind].push(!error && limits.length === 0);
  if (error || limits.length) problems.push({ kind, batch: batch.slice(0, 100), error: error || limits.join('; ') });

  const tokens = scan(batch);
  const table = () => nameOf(tokens[solid(tokens, 4, 1)]).toLowerCase();  // ALTER/CREATE, TABLE, name
  if (kind === 'primaryKey') {
    const m = batch.match(/\(([^)]*)\)\s*ON \[PRIMARY\]/i);
    if (m) primaryKeyColumns.set(table(), new Set(columnsIn(m[1])));
  }
  if (kind === 'fix') {
    const m = batch.match(/ALTER COLUMN\s+(\[(?:[^\]]|\]\])+\]|\S+)/i);
    const keyed = primaryKeyColumns.get(table());
    if (m && keyed && keyed.has(nameOf(scan(m[1])[0]).toLowerCase()))
      problems.push({ kind, batch: batch.slice(0, 100), error: 'alters a column of the primary key created before it' });
  }
  if (kind === 'foreignKey' && /ON UPDATE CASCADE/i.test(batch)) {
    const m = batch.match(new RegExp(String.raw`REFERENCES (${ident})`, 'i'));
    if (m) cascades.push([nameOf(scan(m[1])[0]).toLowerCase(), table()]);
  }
  if (kind === 'view') {
    const name = nameOf(tokens[solid(tokens, 4, 1)]).toLowerCase();
    const reads = [];
    for (let i = 0; i < tokens.length; i++)
      if (isWord(tokens[i], 'FROM') || isWord(tokens[i], 'JOIN')) {
        let j = solid(tokens, i + 1, 1);
        while (tokens[j] && tokens[j].v === '(') j = solid(tokens, j + 1, 1);
        if (tokens[j] && (tokens[j].t === 'name' || tokens[j].t === 'word')) reads.push(nameOf(tokens[j]).toLowerCase());
      }
    viewsCreated.push(name);
    viewReads.push([name, reads]);
  }
}

// Two cascade paths between one pair of tables, or a cycle, are refused (error 1785).
function cascadeProblems() {
  const children = new Map();
  for (const [p, c] of cascades) { if (!children.has(p)) children.set(p, []); children.get(p).push(c); }
  const found = [];
  for (const start of children.keys()) {
    const paths = new Map();
    const walk = (at, depth) => {
      if (depth > 64) return;
      for (const next of children.get(at) || []) {
        if (next === start) { found.push(`cascade cycle through ${start}`); continue; }
        paths.set(next, (paths.get(next) || 0) + 1);
        walk(next, depth + 1);
      }
    };
    walk(start, 0);
    for (const [target, count] of paths) if (count > 1) found.push(`${count} cascade paths from ${start} to ${target}`);
  }
  return [...new Set(found)];
}

const viewOrderProblems = [];
viewReads.forEach(([view, reads], at) => {
  for (const read of reads) {
    const created = viewsCreated.indexOf(read);
    if (created > at) viewOrderProblems.push(`${view} is created before ${read}, which it reads`);
  }
});

const count = (list) => ({ valid: list.filter(Boolean).length, total: list.length });
console.log(JSON.stringify({
  tables: count(kinds.table),
  typeFixes: count(kinds.fix),
  primaryKeys: count(kinds.primaryKey),
  foreignKeys: count(kinds.foreignKey),
  indexes: count(kinds.index),
  views: count(kinds.view),
  inserts: count(kinds.insert),
  viewsAsComments: viewComments,
  cascadeProblems: cascadeProblems(),
  viewOrderProblems,
  problems,
}));
