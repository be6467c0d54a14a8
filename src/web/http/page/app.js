'use strict';
// The web page of headless play: the play state, every role with its ticked tasks, the log as
// it is written, and the actions. Every text from the program goes in as text, never as markup.
(() => {
  const $ = (id) => document.getElementById(id);
  const MaxLogLines = 500;

  const StateText = {
    running: '挂机中', paused: '暂停中', quiz: '文策天下进行中', stopping: '正在停止…', stopped: '已停止',
  };
  const LoginText = {
    'logged in': '已登录', waiting: '等待中', 'login failing': '登录失败', unticked: '未勾选',
    stopped: '已停止', 'not in play': '未参与本次挂机',
  };

  let csrf = '';
  let events = null;
  let pollTimer = 0;
  let lastSeq = 0;
  let serverOffset = null;   // the program's zone, minutes east of UTC
  let clockSkew = 0;         // the program's clock minus this browser's, ms
  let busy = false;
  // Which roles show their tasks: all on a wide screen, those the user opened on a phone.
  const wide = window.matchMedia('(min-width: 700px)');
  const opened = new Map();
  let drawnRoles = '';

  // --- talking to the program ---

  async function api(path, body) {
    const options = { credentials: 'same-origin', headers: {} };
    if (body !== undefined) {
      options.method = 'POST';
      options.headers['Content-Type'] = 'application/json';
      if (csrf) options.headers['X-CSRF-Token'] = csrf;
      options.body = JSON.stringify(body);
    }
    try {
      const response = await fetch(path, options);
      let data = {};
      try { data = await response.json(); } catch (e) { /* not JSON */ }
      return { status: response.status, data };
    } catch (e) {
      return { status: 0, data: { error: '无法连接到程序' } };
    }
  }

  async function start() {
    const session = await api('/api/session');
    if (session.status === 200) {
      csrf = session.data.csrf;
      enter();
    } else {
      showLogin('');
    }
  }

  function showLogin(error) {
    stopUpdates();
    csrf = '';
    $('mainPanel').hidden = true;
    $('playActions').hidden = true;
    $('loginPanel').hidden = false;
    $('loginError').textContent = error;
    setBadge('unknown', '未登录');
    $('tokenInput').focus();
  }

  async function login(event) {
    event.preventDefault();
    $('loginButton').disabled = true;
    const reply = await api('/api/login', { token: $('tokenInput').value });
    $('loginButton').disabled = false;
    if (reply.status === 200) {
      csrf = reply.data.csrf;
      $('tokenInput').value = '';
      enter();
    } else {
      $('loginError').textContent = reply.data.error || '登录失败';
    }
  }

  async function logout() {
    await api('/api/logout', {});
    showLogin('已退出登录');
  }

  async function enter() {
    $('loginPanel').hidden = true;
    $('mainPanel').hidden = false;
    $('playActions').hidden = false;
    $('log').replaceChildren();
    lastSeq = 0;
    drawnRoles = '';
    const state = await api('/api/state');
    if (state.status === 401) return showLogin('');
    if (state.status === 200) render(state.data);
    await fetchLog();
    listen();
  }

  async function fetchLog() {
    const reply = await api('/api/log?after=' + lastSeq);
    if (reply.status === 401) return showLogin('登录已失效，请重新输入访问令牌');
    if (reply.status === 200) reply.data.lines.forEach(addLine);
  }

  // Server-sent events; when the browser cannot keep them, the page asks every few seconds.
  function listen() {
    stopUpdates();
    events = new EventSource('/api/events?after=' + lastSeq);
    events.addEventListener('open', () => { $('connection').hidden = true; });
    events.addEventListener('state', (e) => render(JSON.parse(e.data)));
    events.addEventListener('log', (e) => addLine(JSON.parse(e.data)));
    events.addEventListener('error', () => {
      $('connection').hidden = false;
      if (events && events.readyState === EventSource.CLOSED) {
        events = null;
        pollTimer = setInterval(poll, 3000);
      }
    });
  }

  async function poll() {
    const state = await api('/api/state');
    if (state.status === 401) return showLogin('登录已失效，请重新输入访问令牌');
    $('connection').hidden = state.status === 200;
    if (state.status === 200) {
      render(state.data);
      await fetchLog();
    }
  }

  function stopUpdates() {
    if (events) events.close();
    events = null;
    clearInterval(pollTimer);
    pollTimer = 0;
  }

  async function act(path, button) {
    if (busy) return;
    busy = true;
    if (button) button.disabled = true;
    const reply = await api(path, {});
    busy = false;
    if (button) button.disabled = false;
    if (reply.status === 401) return showLogin('登录已失效，请重新输入访问令牌');
    notify(reply.data.message || reply.data.error || '', reply.status !== 200);
    if (!events) poll();
  }

  // --- showing it ---

  function notify(text, isError) {
    const n = $('notice');
    n.textContent = text;
    n.classList.toggle('error', isError);
    n.hidden = !text;
  }

  function setBadge(state, text) {
    const badge = $('state');
    badge.dataset.state = state;
    badge.textContent = text;
  }

  function pad(n) { return String(n).padStart(2, '0'); }

  // ms since the epoch as a date and time in the zone `offset` minutes east of UTC.
  function formatIn(ms, offset, withDate) {
    const d = new Date(ms + offset * 60000);
    const time = pad(d.getUTCHours()) + ':' + pad(d.getUTCMinutes()) + ':' + pad(d.getUTCSeconds());
    if (!withDate) return time;
    return d.getUTCFullYear() + '-' + pad(d.getUTCMonth() + 1) + '-' + pad(d.getUTCDate()) + ' ' + time;
  }

  function zoneName(offset) {
    const sign = offset < 0 ? '-' : '+';
    const a = Math.abs(offset);
    return 'UTC' + sign + Math.floor(a / 60) + (a % 60 ? ':' + pad(a % 60) : '');
  }

  function localOffset(ms) { return -new Date(ms).getTimezoneOffset(); }

  // The window shows the program's time; a browser in another zone sees its own beside it.
  function zonesDiffer(ms) { return serverOffset !== null && localOffset(ms) !== serverOffset; }

  function tickClock() {
    if (serverOffset === null) return;
    const now = Date.now() + clockSkew;
    $('serverClock').textContent = '程序时间 ' + formatIn(now, serverOffset, true) + '（' + zoneName(serverOffset) + '）';
    const local = $('localClock');
    local.hidden = !zonesDiffer(now);
    local.textContent = '本地时间 ' + formatIn(now, localOffset(now), true) + '（' + zoneName(localOffset(now)) + '）';
  }

  function render(state) {
    serverOffset = state.server_utc_offset_minutes;
    clockSkew = state.server_ms - Date.now();
    tickClock();
    let badge = StateText[state.state] || state.state;
    if (state.state === 'paused' && state.paused_until) badge = '暂停至 ' + state.paused_until;
    setBadge(state.state, badge);
    const playing = state.state !== 'stopped' && state.state !== 'stopping';
    $('startButton').hidden = playing;
    $('stopButton').hidden = !playing;
    $('startButton').disabled = state.state === 'stopping';
    $('stoppedBanner').hidden = state.state !== 'stopped';
    $('updated').textContent = state.updated ? '状态更新于 ' + state.updated : '';
    const roles = state.roles || [];
    // Drawn again only when they changed: a card under the user's finger stays where it is.
    const drawn = JSON.stringify(roles) + zonesDiffer(state.server_ms);
    if (drawn === drawnRoles) return;
    drawnRoles = drawn;
    $('roleCount').textContent = '（' + roles.length + ' 个，勾选 ' + roles.filter((r) => r.ticked).length + ' 个）';
    $('roles').replaceChildren(...roles.map(roleCard));
  }

  function el(tag, className, text) {
    const e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  function roleCard(r) {
    const card = el('article', 'role' + (r.ticked ? '' : ' off'));
    card.dataset.role = r.role;
    const head = el('div', 'role-head');
    head.append(el('span', 'role-name', r.role + ' 【' + r.server + '】 ' + (r.name || '（未进入游戏）')));
    let login = LoginText[r.login] || r.login;
    if (r.failed_visits > 0) login += '（' + r.failed_visits + ' 次）';
    const badge = el('span', 'login', login);
    badge.dataset.login = r.login;
    head.append(badge, el('span', 'role-meta', r.channel));
    if (r.session_since) head.append(el('span', 'role-meta session', '会话保持自 ' + r.session_since));
    const label = el('label');
    const tick = el('input');
    tick.type = 'checkbox';
    tick.checked = r.ticked;
    tick.className = 'tick';
    tick.addEventListener('change', () => act('/api/roles/' + r.role + (tick.checked ? '/tick' : '/untick'), tick));
    label.append(tick, ' 挂机');
    head.append(label);
    card.append(head);
    if (!r.tasks.length) {
      card.append(el('p', 'none', '没有勾选的任务'));
      return card;
    }
    const box = el('details', 'tasks-box');
    box.open = opened.has(r.role) ? opened.get(r.role) : wide.matches;
    box.addEventListener('toggle', () => opened.set(r.role, box.open));
    const soonest = [...r.tasks].sort((a, b) => a.next_ms - b.next_ms)[0];
    box.append(el('summary', 'tasks-summary',
      r.tasks.length + ' 个任务，最近：' + soonest.name + ' ' + (soonest.next || '立即')));
    const list = el('ul', 'tasks');
    for (const t of r.tasks) {
      const item = el('li');
      item.dataset.task = t.task;
      item.append(el('span', 'task-name', t.name));
      const when = el('span', 'task-when');
      const due = t.next.endsWith('★');
      when.append(el('span', 'task-next' + (due ? ' due' : ''), t.next || '立即'));
      if (t.next_ms && zonesDiffer(t.next_ms))
        when.append(el('span', 'task-local', '本地 ' + formatIn(t.next_ms, localOffset(t.next_ms), true)));
      item.append(when);
      if (t.can_run && r.ticked) {
        const run = el('button', 'small run', '立即执行');
        run.type = 'button';
        run.addEventListener('click', () => act('/api/roles/' + r.role + '/tasks/' + t.task + '/run', run));
        item.append(run);
      }
      list.append(item);
    }
    box.append(list);
    card.append(box);
    return card;
  }

  function addLine(line) {
    if (line.seq <= lastSeq) return;
    lastSeq = line.seq;
    const item = el('li');
    if (zonesDiffer(line.ms)) item.append(el('span', 'local', '[本地 ' + formatIn(line.ms, localOffset(line.ms), false) + ']'));
    item.append(line.text);
    const log = $('log');
    log.prepend(item);
    while (log.children.length > MaxLogLines) log.lastChild.remove();
  }

  document.addEventListener('DOMContentLoaded', () => {
    $('loginForm').addEventListener('submit', login);
    $('logoutButton').addEventListener('click', logout);
    $('startButton').addEventListener('click', () => act('/api/play/start', $('startButton')));
    $('stopButton').addEventListener('click', () => act('/api/play/stop', $('stopButton')));
    setInterval(tickClock, 1000);
    start();
  });
})();
