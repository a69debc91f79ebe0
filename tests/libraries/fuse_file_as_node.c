/* Preloaded into the plain client where the controller's hidraw node is the test's FUSE
 * file: it shows that file as what it stands in for, a character device. FUSE cannot make
 * a file of its own one, and the libraries refuse a hidraw node that is not. Nothing else
 * is changed: every other file keeps its real type. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <sys/stat.h>
#include <sys/vfs.h>

#define FUSE_MAGIC 0x65735546

static void ShowAsNode(int fd, struct stat* st) {
    struct statfs where;
    if (S_ISREG(st->st_mode) && fstatfs(fd, &where) == 0 && where.f_type == FUSE_MAGIC)
        st->st_mode = (st->st_mode & ~S_IFMT) | S_IFCHR;
}

int fstat(int fd, struct stat* st) {
    static int (*real)(int, struct stat*);
    if (!real) real = (int (*)(int, struct stat*))dlsym(RTLD_NEXT, "fstat");
    int result = real(fd, st);
    if (result == 0) ShowAsNode(fd, st);
    return result;
}

int fstat64(int fd, struct stat64* st) {
    static int (*real)(int, struct stat64*);
    if (!real) real = (int (*)(int, struct stat64*))dlsym(RTLD_NEXT, "fstat64");
    int result = real(fd, st);
    if (result == 0) ShowAsNode(fd, (struct stat*)st);
    return result;
}
