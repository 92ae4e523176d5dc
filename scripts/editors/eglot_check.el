;;; eglot_check.el --- the README's eglot configuration in a batch Emacs  -*- lexical-binding: t -*-
;; Loads the README's init.el ($CHECK_INIT), opens the project's start file ($CHECK_FILE), waits for
;; the known diagnostic in Flymake, asks for a hover and a completion the way eglot does, and writes
;; what the editor got, with the client's warnings and errors, to the JSON file $CHECK_RESULT.
;; A batch Emacs has no command loop: its post-command hook, which eglot-ensure and Flymake wait
;; for, is run by hand.
(require 'json)
(require 'subr-x)
(package-activate-all)
(setq make-backup-files nil auto-save-default nil create-lockfiles nil)

(defvar check-problems nil)
(advice-add 'display-warning :before
            (lambda (type message &optional level &rest _)
              (when (memq level '(nil :warning :error :emergency))
                (push (format "warning (%s): %s" type message) check-problems))))

;; The client's answers with an error, and the server's messages shown as warnings or errors
;; (advised once the libraries are loaded, which define the functions anew).
(with-eval-after-load 'jsonrpc
  (advice-add 'jsonrpc--reply :before
              (lambda (_connection id &rest reply)
                (when (plist-get reply :error)
                  (push (format "error answer to %s: %S" id (plist-get reply :error)) check-problems)))))
(with-eval-after-load 'eglot
  (advice-add 'eglot-handle-notification :before
              (lambda (_server method &rest params)
                (when (and (eq method 'window/showMessage) (<= (plist-get params :type) 2))
                  (push (format "shown message: %s" (plist-get params :message)) check-problems)))))

(defconst check-probe (json-read-from-string (getenv "CHECK_PROBE")))
(defun check-probe (key) (alist-get key check-probe))

(defun check-wait (done)
  "Lets the client work until DONE gives non-nil or the probe's time is up."
  (let ((deadline (+ (float-time) (check-probe 'seconds))) value)
    (while (and (not (setq value (funcall done))) (< (float-time) deadline))
      (run-hooks 'post-command-hook)
      (accept-process-output nil 0.05))
    value))

(defun check-goto (position)
  (goto-char (point-min))
  (forward-line (aref position 0))
  (forward-char (aref position 1)))

(defun check-position (point)
  (save-excursion (goto-char point) (vector (1- (line-number-at-pos)) (current-column))))

(defun check-run ()
  (let ((result (list (cons 'editor (format "Emacs %s, eglot %s" emacs-version
                                            (or (ignore-errors (package-version-join (package-desc-version (cadr (assq 'eglot package-alist)))))
                                                "?"))))))
    (load (getenv "CHECK_INIT") nil t)
    (find-file (getenv "CHECK_FILE"))
    (run-hooks 'post-command-hook)
    (check-wait #'eglot-current-server)
    (check-wait (lambda () (seq-find (lambda (d) (string-suffix-p (check-probe 'message) (flymake-diagnostic-text d)))
                                     (flymake-diagnostics))))
    (push (cons 'diagnostics
                (vconcat (mapcar (lambda (d)
                                   (list (cons 'message (flymake-diagnostic-text d))
                                         (cons 'severity (if (memq (flymake-diagnostic-type d) '(:error eglot-error)) 1 2))
                                         (cons 'range (vconcat (check-position (flymake-diagnostic-beg d))
                                                               (check-position (flymake-diagnostic-end d))))))
                                 (flymake-diagnostics))))
          result)
    (let ((server (eglot-current-server)))
      (check-goto (check-probe 'hover))
      (let ((hover (jsonrpc-request server :textDocument/hover (eglot--TextDocumentPositionParams))))
        (when hover
          (push (cons 'hover (eglot--hover-info (plist-get hover :contents) (plist-get hover :range))) result)))
      (check-goto (check-probe 'completion))
      (let ((capf (eglot-completion-at-point)))
        (push (cons 'completion (vconcat (and capf (all-completions "" (nth 2 capf))))) result))
      (when-let ((stderr (get-buffer (format "*%s stderr*" (jsonrpc-name server)))))
        (with-current-buffer stderr
          (dolist (line (split-string (buffer-string) "\n" t))
            (push (concat "server stderr: " line) check-problems))))
      (eglot-shutdown server))
    result))

(let ((result (condition-case failure (check-run)
                (error (push (format "Lisp error: %S" failure) check-problems) nil))))
  (push (cons 'problems (vconcat (reverse check-problems))) result)
  (with-temp-file (getenv "CHECK_RESULT") (insert (json-encode result))))
(kill-emacs 0)
