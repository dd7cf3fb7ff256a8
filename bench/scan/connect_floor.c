// The kernel floor of the subnet scan: the same non-blocking connects to PREFIX.1-254, one
// lane per host trying the ports in turn, every lane in flight at once under one poll, each
// attempt given TIMEOUT_MS. No parsing, no records, no JSON: what is left is the system's.
// Prints "host port" for each port that took a connection.
//
//   zorvu-connect-floor PREFIX TIMEOUT_MS PORT...
#define _GNU_SOURCE  // ppoll
#include <arpa/inet.h>
#include <errno.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

enum { HOSTS = 254, MAX_PORTS = 64 };

struct lane {
  int next;  // the port index in flight, or the next to try
  int fd;
  long long deadline_us;
};

static long long now_us(void) {
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  return (long long)t.tv_sec * 1000000 + t.tv_nsec / 1000;
}

static const char *prefix;
static int ports[MAX_PORTS];
static int port_count;
static long long timeout_us;
static char taken[HOSTS][MAX_PORTS];

static void finish(struct lane *lane, int host, int connected) {
  if (lane->fd >= 0) close(lane->fd);
  lane->fd = -1;
  taken[host][lane->next++] = (char)connected;
}

// Starts the lane's next attempt; those decided at once move straight on to the one after.
static void start(struct lane *lane, int host) {
  while (lane->next < port_count) {
    struct sockaddr_in to = {.sin_family = AF_INET, .sin_port = htons((unsigned short)ports[lane->next])};
    char text[32];
    snprintf(text, sizeof text, "%s.%d", prefix, host + 1);
    inet_pton(AF_INET, text, &to.sin_addr);
    lane->fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
    if (lane->fd < 0) {
      perror("socket");
      exit(1);
    }
    if (connect(lane->fd, (struct sockaddr *)&to, sizeof to) == 0) {
      finish(lane, host, 1);
    } else if (errno == EINPROGRESS) {
      lane->deadline_us = now_us() + timeout_us;
      return;
    } else {
      finish(lane, host, 0);
    }
  }
}

int main(int argc, char **argv) {
  if (argc < 4 || argc - 3 > MAX_PORTS) {
    fprintf(stderr, "usage: %s PREFIX TIMEOUT_MS PORT...\n", argv[0]);
    return 2;
  }
  prefix = argv[1];
  timeout_us = atoll(argv[2]) * 1000;
  port_count = argc - 3;
  for (int i = 0; i < port_count; ++i) ports[i] = atoi(argv[3 + i]);

  static struct lane lanes[HOSTS];
  for (int h = 0; h < HOSTS; ++h) {
    lanes[h] = (struct lane){.next = 0, .fd = -1};
    start(&lanes[h], h);
  }
  struct pollfd polled[HOSTS];
  int owners[HOSTS];
  for (;;) {
    int n = 0;
    long long soonest = 0;
    for (int h = 0; h < HOSTS; ++h) {
      if (lanes[h].fd < 0) continue;
      polled[n] = (struct pollfd){.fd = lanes[h].fd, .events = POLLOUT};
      owners[n++] = h;
      if (soonest == 0 || lanes[h].deadline_us < soonest) soonest = lanes[h].deadline_us;
    }
    if (n == 0) break;
    long long left = soonest - now_us();
    if (left < 0) left = 0;
    struct timespec wait = {.tv_sec = left / 1000000, .tv_nsec = (left % 1000000) * 1000};
    if (ppoll(polled, (nfds_t)n, &wait, NULL) < 0 && errno != EINTR) {
      perror("ppoll");
      return 1;
    }
    long long now = now_us();
    for (int k = 0; k < n; ++k) {
      struct lane *lane = &lanes[owners[k]];
      if (polled[k].revents) {
        int error = 0;
        socklen_t size = sizeof error;
        getsockopt(lane->fd, SOL_SOCKET, SO_ERROR, &error, &size);
        finish(lane, owners[k], error == 0);
      } else if (now >= lane->deadline_us) {
        finish(lane, owners[k], 0);
      } else {
        continue;
      }
      start(lane, owners[k]);
    }
  }
  for (int h = 0; h < HOSTS; ++h) {
    for (int p = 0; p < port_count; ++p) {
      if (taken[h][p]) printf("%s.%d %d\n", prefix, h + 1, ports[p]);
    }
  }
  return 0;
}
