import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { launchBrowser, until } from './harness.mjs';

const alive = (pid) => {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
};

describe('the harness', () => {
  it('gives up on a context that does not close in time, names the test, and starts a fresh Chromium', async () => {
    const stuck = await launchBrowser({ closeWithinMs: 2_000 });
    await stuck.page.setContent('<p>stuck</p>');
    // A stopped Chromium answers nothing: its context close cannot end.
    const { pid } = stuck.chromiumProcess();
    process.kill(pid, 'SIGSTOP');
    const said = [];
    const write = process.stderr.write;
    process.stderr.write = (text, ...rest) => {
      said.push(String(text));
      return write.call(process.stderr, text, ...rest);
    };
    try {
      await stuck.close();
    } finally {
      process.stderr.write = write;
    }
    assert.match(said.join(''), /harness\.test\.mjs: "gives up on a context that does not close in time, names the test, and starts a fresh Chromium" left behind a browser context \(pages: about:blank\) that did not close within 2 s/);
    await until(() => !alive(pid), 'the stuck Chromium to be ended');

    const fresh = await launchBrowser();
    try {
      assert.notEqual(fresh.chromiumProcess().pid, pid);
      await fresh.page.setContent('<p>fresh</p>');
      await fresh.page.getByText('fresh').waitFor();
      assert.deepEqual(fresh.problems(), []);
    } finally {
      await fresh.close();
    }
  });
});
